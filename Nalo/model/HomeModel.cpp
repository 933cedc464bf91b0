/*
 * Builds the home screen's rows by walking the course's units once, counting each unit's completed
 * lessons and picking a sample phrase, then finds the next lesson from those rows.
 */
#include "HomeModel.h"

namespace {

QString samplePhrase(const Course& course, const Unit& unit)
{
    if (unit.lessons.isEmpty() || unit.lessons.first().sayIt.isEmpty()) return {};
    const auto phrase = course.phrase(unit.lessons.first().sayIt.first());
    if (!phrase) return {};
    QString text = phrase->text;
    // Drops one trailing Japanese or Latin full stop and nothing else.
    if (text.endsWith(u'。') || text.endsWith(u'.')) text.chop(1);
    return text;
}

}

HomeModel::HomeModel(const Course& course, const LearnerProgress& progress)
{
    // Computed once and shared by every unit's open check.
    const QList<UnitOutline> outlines = course.unitOutlines();
    const QList<Unit>& courseUnits = course.units();
    for (qsizetype i = 0; i < courseUnits.size(); ++i) {
        const Unit& unit = courseUnits.at(i);
        UnitRow row;
        row.index = i;
        row.unit = unit;
        row.isOpen = progress.isUnitOpen(unit.id, outlines);
        for (const Lesson& lesson : unit.lessons)
            if (progress.completedLessons.contains(lesson.id)) ++row.done;
        row.phrase = samplePhrase(course, unit);
        units.append(std::move(row));
    }
    current = currentLesson(units, progress);
}

std::optional<HomeModel::Current> HomeModel::currentLesson(const QList<UnitRow>& rows, const LearnerProgress& progress)
{
    for (const UnitRow& row : rows) {
        if (!row.isOpen) continue;
        for (const Lesson& lesson : row.unit.lessons)
            if (!progress.completedLessons.contains(lesson.id)) return Current{row.index, lesson};
    }
    return std::nullopt;
}

QString HomeModel::UnitRow::caption() const
{
    const qint64 total = unit.lessons.size();
    // A closed unit numbered 4 reads Opens after Unit 3.
    if (!isOpen) return QStringLiteral("Opens after Unit ") + QString::number(unit.number - 1);
    // An open unit with no lessons also reads Done, since 0 equals 0. With 3 lessons it reads 3
    // lessons when none are done and 2 of 3 lessons when two are done.
    if (done == total) return QStringLiteral("Done");
    if (done > 0) return lessonCountText(done, total);
    return total == 1 ? QStringLiteral("1 lesson") : QString::number(total) + QStringLiteral(" lessons");
}

QString lessonCountText(qint64 done, qint64 total)
{
    return QString::number(done) + QStringLiteral(" of ")
           + (total == 1 ? QStringLiteral("1 lesson") : QString::number(total) + QStringLiteral(" lessons"));
}
