/*
 * Turns the state of a LessonModel into what the lesson's side panel and done screen show. The
 * free LessonPanels functions do the pure work: row states, the steps still to come, and the count
 * wording. The two QObject models hold their lesson weakly and re-emit one `changed` signal when
 * any lesson signal their reads depend on fires, so every property is recomputed on each change.
 * Playing a phrase from a row runs as a task on the app model's scheduler.
 */
#include "LessonPanels.h"
#include "Player.h"

#include "AppModel.h"
#include "CourseLines.h"
#include "CourseLookups.h"
#include "Tasks.h"

namespace LessonPanels {

RowState rowState(LessonStep step, qint64 cursor, qint64 currentIndex, qint64 sayItCount, qint64 index)
{
    switch (step) {
    case LessonStep::listen:
        // Before the phrases are practised, only the first row is marked next, so the panel
        // previews the order without a current row.
        return index == 0 ? RowState::next : RowState::later;
    case LessonStep::sayIt:
        // A requeued phrase comes after every phrase has had its turn.
        if (cursor >= sayItCount) return RowState::done;
        // With currentIndex 2 in a say-it list of five, rows 0 and 1 are done, 2 is current, 3 is
        // next and 4 is later.
        if (index < currentIndex) return RowState::done;
        if (index == currentIndex) return RowState::current;
        if (index == currentIndex + 1) return RowState::next;
        return RowState::later;
    case LessonStep::makeItYours:
    case LessonStep::yourTurn:
        return RowState::done;
    }
    // Reached only for a step value outside the enumerators.
    return RowState::later;
}

QString rowStateName(RowState state)
{
    switch (state) {
    case RowState::done:
        return QStringLiteral("done");
    case RowState::current:
        return QStringLiteral("current");
    case RowState::next:
        return QStringLiteral("next");
    case RowState::later:
        return QStringLiteral("later");
    }
    return {};
}

QList<LessonStep> laterSteps(LessonStep step)
{
    // Listen is treated as say it, so the say-it step is never listed as still to come. From
    // listen or say it the result is make it yours and your turn; from your turn it is empty. This
    // relies on allCases() and the step comparison following lesson order.
    const LessonStep from = step == LessonStep::listen ? LessonStep::sayIt : step;
    QList<LessonStep> steps;
    for (LessonStep s : LessonSteps::allCases())
        if (s > from) steps.append(s);
    return steps;
}

QString stepTitle(LessonStep step)
{
    switch (step) {
    case LessonStep::listen:
        return QStringLiteral("Listen");
    case LessonStep::sayIt:
        return QStringLiteral("Say it");
    case LessonStep::makeItYours:
        return QStringLiteral("Make it yours");
    case LessonStep::yourTurn:
        return QStringLiteral("Your turn");
    }
    return {};
}

QString promptsDescription(qint64 count)
{
    static const QStringList words = {QStringLiteral("No"),    QStringLiteral("One"),   QStringLiteral("Two"),
                                      QStringLiteral("Three"), QStringLiteral("Four"),  QStringLiteral("Five"),
                                      QStringLiteral("Six"),   QStringLiteral("Seven"), QStringLiteral("Eight"),
                                      QStringLiteral("Nine"),  QStringLiteral("Ten")};
    // Counts from 0 to 10 are spelled out, where 0 reads "No". Anything else, including negatives,
    // falls back to digits, so 12 gives "12 prompts, answered out loud".
    const QString word = count >= 0 && count < words.size() ? words.at(count) : QString::number(count);
    return word + QStringLiteral(" prompt") + (count == 1 ? QString() : QStringLiteral("s"))
           + QStringLiteral(", answered out loud");
}

QString exchangeDescription(const Lesson& lesson, const Course& course)
{
    QString text = QStringLiteral("A short exchange with ");
    if (!lesson.yourTurn.isEmpty())
        if (const auto speaker = course.speaker(lesson.yourTurn.first().partner.speaker)) text += speaker->name;
    return text;
}

QString phrasesNote(qint64 count)
{
    // Only a count of exactly 1 takes the singular; 0 reads "0 phrases".
    if (count == 1) return QStringLiteral("1 phrase appears after the first listen.");
    return QString::number(count) + QStringLiteral(" phrases appear after the first listen.");
}

QString keptLine(qint64 count)
{
    if (count == 1) return QStringLiteral("1 phrase is kept for Review.");
    return QString::number(count) + QStringLiteral(" phrases are kept for Review.");
}

}

namespace {

QVariantMap phraseMap(const Course& course, const Phrase& phrase)
{
    // Gives the keys shared by the panel rows and the done screen's phrases; rows add index, state
    // and hidden on top.
    return {{QStringLiteral("id"), phrase.id},
            {QStringLiteral("japanese"), CourseLines::japaneseLine(course, phrase.text)},
            {QStringLiteral("translation"), phrase.translation}};
}

Async<> playPhrase(QPointer<AppModel> app, Phrase phrase)
{
    // The app is held weakly, so a task that starts after the app model is gone plays nothing.
    if (!app) co_return;
    co_await app->player().playLine(phrase.id, phrase.text, AudioSpeed::natural, app->course(), true);
}

}

// Side panel.

void LessonSidePanelModel::setLesson(LessonModel* lesson)
{
    if (m_lesson == lesson) return;
    // Drops every connection from the old lesson to this panel, so a replaced lesson no longer
    // triggers refreshes.
    if (m_lesson) disconnect(m_lesson, nullptr, this, nullptr);
    m_lesson = lesson;
    if (lesson) {
        // These are the lesson signals that rows, note, laterSteps and hidesCurrent read from.
        for (auto signal : {&LessonModel::positionChanged, &LessonModel::showsPhrasesChanged,
                            &LessonModel::inHeadChanged, &LessonModel::revealedChanged, &LessonModel::loaded})
            connect(lesson, signal, this, &LessonSidePanelModel::changed);
    }
    // Emitted even when the lesson is cleared, so bindings fall back to their empty values.
    emit changed();
}

QVariantList LessonSidePanelModel::rows() const
{
    QVariantList rows;
    // Empty until the phrases are shown; note() covers exactly the opposite case.
    if (!m_lesson || !m_lesson->valid() || !m_lesson->showsPhrases()) return rows;
    const Course& course = m_lesson->app()->course();
    const QStringList& sayIt = m_lesson->lesson().sayIt;
    for (qint64 i = 0; i < sayIt.size(); ++i) {
        const auto phrase = course.phrase(sayIt.at(i));
        // A phrase the course lacks is skipped, but later rows keep their say-it position as
        // index, so play(index) still finds the right phrase.
        if (!phrase) continue;
        const auto state = LessonPanels::rowState(m_lesson->step(), m_lesson->position().cursor,
                                                  m_lesson->currentIndex(), sayIt.size(), i);
        QVariantMap row = phraseMap(course, *phrase);
        row.insert(QStringLiteral("index"), int(i));
        row.insert(QStringLiteral("state"), LessonPanels::rowStateName(state));
        // Uses the same test as hidesCurrent(), applied to the current row only.
        row.insert(QStringLiteral("hidden"), state == LessonPanels::RowState::current
                                                 && m_lesson->step() == LessonStep::sayIt && m_lesson->inHead()
                                                 && !m_lesson->revealed());
        rows.append(row);
    }
    return rows;
}

QString LessonSidePanelModel::note() const
{
    if (!m_lesson || !m_lesson->valid() || m_lesson->showsPhrases()) return {};
    return LessonPanels::phrasesNote(m_lesson->lesson().sayIt.size());
}

QVariantList LessonSidePanelModel::laterSteps() const
{
    QVariantList steps;
    if (!m_lesson || !m_lesson->valid()) return steps;
    for (LessonStep step : LessonPanels::laterSteps(m_lesson->step())) {
        QString description;
        if (step == LessonStep::makeItYours)
            description = LessonPanels::promptsDescription(m_lesson->lesson().makeItYours.size());
        if (step == LessonStep::yourTurn)
            description = LessonPanels::exchangeDescription(m_lesson->lesson(), m_lesson->app()->course());
        steps.append(QVariantMap{{QStringLiteral("title"), LessonPanels::stepTitle(step)},
                                 {QStringLiteral("description"), description}});
    }
    return steps;
}

bool LessonSidePanelModel::hidesCurrent() const
{
    return m_lesson && m_lesson->valid() && m_lesson->step() == LessonStep::sayIt && m_lesson->inHead()
           && !m_lesson->revealed();
}

void LessonSidePanelModel::play(int index)
{
    if (!m_lesson || !m_lesson->valid()) return;
    const QStringList& sayIt = m_lesson->lesson().sayIt;
    // Rejects indices outside the lesson's say-it list before looking up the phrase.
    if (index < 0 || index >= sayIt.size()) return;
    AppModel* app = m_lesson->app();
    if (const auto phrase = app->course().phrase(sayIt.at(index)))
        startTask(app->scheduler(), playPhrase(app, *phrase));
}

// Done screen.

void LessonDoneModel::setLesson(LessonModel* lesson)
{
    if (m_lesson == lesson) return;
    if (m_lesson) disconnect(m_lesson, nullptr, this, nullptr);
    m_lesson = lesson;
    if (lesson) {
        // These signals cover the fields that phrases, keptLine, openedLine, primaryTitle and
        // showsBack read.
        for (auto signal :
             {&LessonModel::saidWellChanged, &LessonModel::nextLessonIDChanged, &LessonModel::openedUnitTitleChanged,
              &LessonModel::isFinishedChanged, &LessonModel::loaded})
            connect(lesson, signal, this, &LessonDoneModel::changed);
    }
    emit changed();
}

QVariantList LessonDoneModel::phrases() const
{
    QVariantList list;
    if (!m_lesson || !m_lesson->valid()) return list;
    const Course& course = m_lesson->app()->course();
    for (const QString& id : m_lesson->saidWell()) {
        // The cap counts only phrases the course has, so missing ids do not use up any of the five
        // places.
        if (list.size() == 5) break;
        if (const auto phrase = course.phrase(id)) list.append(phraseMap(course, *phrase));
    }
    return list;
}

QString LessonDoneModel::keptLine() const
{
    // Counts the lesson's whole say-it list, not only the phrases said well.
    return m_lesson && m_lesson->valid() ? LessonPanels::keptLine(m_lesson->lesson().sayIt.size()) : QString();
}

QString LessonDoneModel::openedLine() const
{
    // Unlike the other reads, this one does not check valid().
    if (!m_lesson || !m_lesson->openedUnitTitle()) return {};
    return *m_lesson->openedUnitTitle() + QStringLiteral(" is open.");
}

std::optional<Lesson> LessonDoneModel::nextLesson() const
{
    if (!m_lesson || !m_lesson->valid() || !m_lesson->nextLessonID()) return std::nullopt;
    return CourseLookups::lesson(m_lesson->app()->course(), *m_lesson->nextLessonID());
}

QString LessonDoneModel::primaryTitle() const
{
    if (!m_lesson || !m_lesson->valid()) return {};
    // With no next lesson id the primary action goes back; with an id whose lesson cannot be found
    // the title is empty.
    if (!m_lesson->nextLessonID()) return QStringLiteral("Back to Speak");
    const auto next = nextLesson();
    return next ? QStringLiteral("Next: ") + next->title : QString();
}

bool LessonDoneModel::showsBack() const
{
    // The separate back action is offered only when primary() would open a next lesson instead of
    // going back.
    return m_lesson && m_lesson->nextLessonID().has_value();
}

void LessonDoneModel::primary()
{
    if (!m_lesson || !m_lesson->valid()) return;
    if (!m_lesson->nextLessonID()) {
        m_lesson->app()->goBack();
        return;
    }
    // If the next lesson id is set but the lookup fails, nothing happens.
    if (const auto next = nextLesson()) m_lesson->app()->openNextLesson(next->id);
}

void LessonDoneModel::back()
{
    if (m_lesson && m_lesson->valid()) m_lesson->app()->goBack();
}
