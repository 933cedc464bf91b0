/*
 * Builds the Speak home's data for QML from the app model. setApp connects progress and
 * saved-position changes to rebuild. rebuild clears both outputs and then fills the continue-card
 * map and one map per unit row, built from a HomeModel over the course and progress. setWidth only
 * recomputes the page layout and does not rebuild the content. The open and replay calls forward
 * to the app model and do nothing without one.
 */
#include "SpeakHomeModel.h"

#include "AppModel.h"
#include "CourseLines.h"
#include "HomeContent.h"
#include "ImageAssets.h"
#include "PageLayout.h"
#include "Place.h"

void SpeakHomeModel::setApp(AppModel* app)
{
    if (m_app == app) return;
    if (m_app) disconnect(m_app, nullptr, this, nullptr);
    m_app = app;
    if (m_app) {
        connect(m_app, &AppModel::progressChanged, this, &SpeakHomeModel::rebuild);
        connect(m_app, &AppModel::positionsChanged, this, &SpeakHomeModel::rebuild);
    }
    emit appChanged();
    rebuild();
}

void SpeakHomeModel::setWidth(double width)
{
    if (m_width == width) return;
    m_width = width;
    // One widthChanged covers width and the three layout properties taken from m_layout.
    m_layout = PageLayout::layout(width);
    emit widthChanged();
}

void SpeakHomeModel::rebuild()
{
    // Clearing first means that with no app, or no current lesson, the card map stays empty and
    // hasCurrent reads false.
    m_current.clear();
    m_units.clear();
    if (m_app) {
        const Course& course = m_app->course();
        const HomeModel home(course, m_app->progress());
        // A current lesson whose unit index is outside the course leaves the card empty instead of
        // indexing out of range.
        if (home.current && home.current->unitIndex >= 0 && home.current->unitIndex < course.units().size()) {
            const Unit& unit = course.units()[home.current->unitIndex];
            const Lesson& lesson = home.current->lesson;
            const auto saved = m_app->positions().constFind(lesson.id);
            // A lesson with no saved position gives nullopt, which the bars and the start title
            // read as not yet begun.
            const std::optional<LessonPosition> position =
                saved == m_app->positions().constEnd() ? std::nullopt : std::optional(*saved);
            const HomeContent::Bars bars = HomeContent::bars(position);
            const auto place = m_app->place(lesson, unit);
            m_current = {
                {QStringLiteral("unitLine"), HomeContent::unitLine(unit)},
                {QStringLiteral("title"), lesson.title},
                {QStringLiteral("lessonID"), lesson.id},
                {QStringLiteral("unitIndex"), home.current->unitIndex},
                {QStringLiteral("step"), int(LessonSteps::rawValue(bars.current))},
                {QStringLiteral("fraction"), bars.fraction},
                {QStringLiteral("buttonTitle"), HomeContent::startTitle(position.has_value())},
                {QStringLiteral("photograph"), place ? ImageAssets::picture(Places::wideAsset(*place)) : QString()}};
        }
        for (const HomeModel::UnitRow& row : home.units) {
            const auto place = m_app->place(row.unit);
            const qint64 total = row.unit.lessons.size();
            m_units.append(QVariantMap{
                {QStringLiteral("index"), row.index},
                {QStringLiteral("number"), row.unit.number},
                {QStringLiteral("title"), row.unit.title},
                {QStringLiteral("isOpen"), row.isOpen},
                {QStringLiteral("caption"), row.caption()},
                {QStringLiteral("badge"), HomeContent::badgeName(HomeContent::badge(row))},
                {QStringLiteral("fraction"), double(row.done) / double(std::max<qint64>(total, 1))},
                {QStringLiteral("accessibleLabel"), HomeContent::accessibleLabel(row)},
                {QStringLiteral("phrase"), CourseLines::japaneseLine(course, row.phrase)},
                {QStringLiteral("photograph"), place ? ImageAssets::picture(Places::coverAsset(*place)) : QString()}});
        }
    }
    // Fires on every rebuild, even when the new content equals the old.
    emit contentChanged();
}

void SpeakHomeModel::openLesson(const QString& id)
{
    if (m_app) m_app->open(Route::lesson(id));
}

void SpeakHomeModel::openUnit(int index)
{
    if (m_app) m_app->open(Route::unit(index));
}

void SpeakHomeModel::replayOnboarding()
{
    if (m_app) m_app->setReplayingOnboarding(true);
}

void SpeakHomeModel::appeared()
{
    // Called when the home shows, so the app model can record which units were open then.
    if (m_app) m_app->recordOpenedUnits();
}
