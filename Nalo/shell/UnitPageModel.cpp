/*
 * Builds one unit's page for QML from the app model and the unit index. Both setApp and setIndex
 * call rebuild, and so do changes to progress or saved positions. rebuild resets every field and
 * then, for a valid index, fills the unit's header, its picture and one map per lesson. openLesson
 * forwards to the app model.
 */
#include "UnitPageModel.h"

#include "AppModel.h"
#include "CourseLines.h"
#include "HomeContent.h"
#include "HomeModel.h"
#include "ImageAssets.h"
#include "Place.h"

void UnitPageModel::setApp(AppModel* app)
{
    if (m_app == app) return;
    if (m_app) disconnect(m_app, nullptr, this, nullptr);
    m_app = app;
    if (m_app) {
        connect(m_app, &AppModel::progressChanged, this, &UnitPageModel::rebuild);
        connect(m_app, &AppModel::positionsChanged, this, &UnitPageModel::rebuild);
    }
    emit appChanged();
    rebuild();
}

void UnitPageModel::setIndex(int index)
{
    if (m_index == index) return;
    m_index = index;
    emit indexChanged();
    rebuild();
}

void UnitPageModel::rebuild()
{
    // Every field is reset first, so an index outside the course leaves an empty page with m_valid
    // false.
    m_valid = false;
    m_number = 0;
    m_title.clear();
    m_situation.clear();
    m_photograph.clear();
    m_trailingLabel = false;
    m_lessons.clear();
    const QList<Unit>* units = m_app ? &m_app->course().units() : nullptr;
    if (units && m_index >= 0 && m_index < units->size()) {
        const Course& course = m_app->course();
        const Unit& unit = (*units)[m_index];
        const HomeModel home(course, m_app->progress());
        m_valid = true;
        m_number = int(unit.number);
        m_title = unit.title;
        m_situation = unit.situation;
        if (const auto place = m_app->place(unit)) {
            m_photograph = ImageAssets::picture(Places::wideAsset(*place));
            // The trailing-label flag is set only for units whose place is in trailingTitlePlaces;
            // a unit with no place keeps false.
            m_trailingLabel = Places::trailingTitlePlaces().contains(*place);
        }
        for (const Lesson& lesson : unit.lessons) {
            // The HomeModel's current lesson is matched by id, so at most one lesson in the unit
            // is marked current.
            const bool isCurrent = home.current && home.current->lesson.id == lesson.id;
            const bool isDone = m_app->progress().completedLessons.contains(lesson.id);
            QVariantList phrases;
            for (const QString& id : lesson.sayIt) {
                const auto phrase = course.phrase(id);
                // A phrase id missing from the course still adds an entry, built from an empty
                // string, so the list keeps one item per id.
                phrases.append(CourseLines::japaneseLine(course, phrase ? phrase->text : QString()));
            }
            QString mark;
            // Only the current lesson that is not yet done gets a mark, and a saved position
            // chooses the resume wording.
            if (!isDone && isCurrent) mark = HomeContent::startTitle(m_app->positions().contains(lesson.id));
            m_lessons.append(QVariantMap{{QStringLiteral("id"), lesson.id},
                                         {QStringLiteral("title"), lesson.title},
                                         {QStringLiteral("phrases"), phrases},
                                         {QStringLiteral("isCurrent"), isCurrent},
                                         {QStringLiteral("isDone"), isDone},
                                         {QStringLiteral("mark"), mark}});
        }
    }
    // Fires after every rebuild, including one that left the page empty.
    emit contentChanged();
}

void UnitPageModel::openLesson(const QString& id)
{
    if (m_app) m_app->open(Route::lesson(id));
}
