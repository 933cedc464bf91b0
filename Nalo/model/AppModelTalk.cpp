// The app model's Talk services: whether Talk can run, the Talk list, opening a scene
// behind the Talk consent, and what a finished session hands back.
#include "AppModel.h"

#include "HomeModel.h"
#include "RestingEnd.h"
#include "ServerRecognizer.h"

#include <algorithm>
#include <utility>

// The checks run in a fixed order and the first that holds wins, so a learner who declined Talk
// and also has no microphone hears only about the declined Talk. None means Talk can run; resting
// is checked last, after every setting.
std::optional<TalkBlock> AppModel::talkBlock() const
{
    if (m_consent.talk == DataConsent::Answer::declined) return TalkBlock::talkDeclined;
    if (m_consent.speech == DataConsent::Answer::declined) return TalkBlock::speechChecksOff;
    if (m_noMicrophone) return TalkBlock::noMicrophone;
    if (m_micStatus == MicStatus::denied) return TalkBlock::microphoneDenied;
    if (m_settings.cantTalk) return TalkBlock::cantTalk;
    if (isResting()) return TalkBlock::speechResting;
    return std::nullopt;
}

// Keeps at most one resting timer: any earlier one is cancelled first, and nothing new is
// scheduled once resting is over.
void AppModel::watchRestingEnd()
{
    if (m_restingEndTimer) m_scheduler.cancel(std::exchange(m_restingEndTimer, 0));
    if (!isResting()) return;
    // The wait is clamped to 0 through ServerRecognizer::maxRetryAfter seconds, rounded to
    // Duration, and given 1 ms more so the timer fires just after the end rather than on it.
    // Example: 2.4 s left waits 2.4 s plus 1 ms. An end further off than the clamp is reached by
    // rescheduling.
    const double seconds =
        std::clamp(m_restingUntil->secondsSince(now()), 0.0, double(ServerRecognizer::maxRetryAfter));
    // The wall clock may have been set back meanwhile: the end is checked again when due.
    const Duration wait =
        std::chrono::round<Duration>(std::chrono::duration<double>(seconds)) + std::chrono::milliseconds(1);
    // The callback holds a QPointer so that a model destroyed before the timer fires makes it do
    // nothing.
    const QPointer<AppModel> self(this);
    m_restingEndTimer = m_scheduler.schedule(m_scheduler.now() + wait, [self] {
        if (!self) return;
        // Cleared first so the watchRestingEnd call below does not try to cancel the timer that
        // just fired.
        self->m_restingEndTimer = 0;
        // Still resting (the clamp cut the wait short, or the clock went back) schedules another
        // check; otherwise restingEnded is emitted.
        if (self->isResting())
            self->watchRestingEnd();
        else
            emit self->restingEnded();
    });
}

QString AppModel::restingUntilWords() const
{
    // With no recorded end time the words fall back to "until tomorrow".
    return m_restingUntil ? RestingEnd::words(now(), *m_restingUntil, m_calendar) : QStringLiteral("until tomorrow");
}

QString AppModel::talkBlockMessage(TalkBlock block, const std::optional<QString>& partnerName) const
{
    // The resting words are passed along for every block, not only speechResting.
    return TalkBlocks::message(block, partnerName, restingUntilWords());
}

std::optional<TalkNotice> AppModel::talkNotice() const
{
    // Declined Talk gets its own notice and never uses the talkDeclined block message.
    if (m_consent.talk == DataConsent::Answer::declined)
        return TalkNotice{
            QStringLiteral("Talk is closed: the AI partner was not agreed to. You can turn it on in Settings."),
            QStringLiteral("Open Settings"), false};
    const std::optional<TalkBlock> block = talkBlock();
    if (!block) return std::nullopt;
    // No microphone and resting get no "Open Settings" action; every other block does. The last
    // field is true only for a denied microphone.
    const bool hasAction = *block != TalkBlock::noMicrophone && *block != TalkBlock::speechResting;
    return TalkNotice{talkBlockMessage(*block, std::nullopt),
                      hasAction ? std::optional(QStringLiteral("Open Settings")) : std::nullopt,
                      *block == TalkBlock::microphoneDenied};
}

// A scene is open only when its unit exists, is open and has every lesson done. Example: a unit
// with 5 lessons and 4 done leaves its scenes closed. A scene whose unitNumber matches no unit is
// listed closed.
QList<TalkRow> AppModel::talkRows() const
{
    // Rebuilt from course and progress on each call, so rows follow the current progress.
    const HomeModel home(m_course, m_progress);
    QList<TalkRow> rows;
    for (const TalkSceneInfo& scene : m_talkScenes) {
        const auto unit = std::find_if(home.units.begin(), home.units.end(), [&](const HomeModel::UnitRow& row) {
            return row.unit.number == scene.unitNumber;
        });
        const bool open = unit != home.units.end() && unit->isOpen && unit->done == unit->unit.lessons.size();
        rows.append(TalkRow{scene, open, m_talkDone.contains(scene.id)});
    }
    return rows;
}

bool AppModel::isTalkSceneOpen(const QString& id) const
{
    // Rebuilds all rows to answer for one id; an unknown id is closed.
    for (const TalkRow& row : talkRows())
        if (row.scene.id == id) return row.isOpen;
    return false;
}

std::optional<TalkSceneInfo> AppModel::talkScene(const QString& id) const
{
    for (const TalkSceneInfo& scene : m_talkScenes)
        if (scene.id == id) return scene;
    return std::nullopt;
}

QString AppModel::talkPartnerName(const TalkSceneInfo& scene) const
{
    // The course's cast member name wins; the scene's own partnerName is used only when castID has
    // no speaker.
    if (const auto speaker = m_course.speaker(scene.castID)) return speaker->name;
    return scene.partnerName;
}

void AppModel::openTalkScene(const QString& id)
{
    // Unknown or closed scenes are ignored.
    if (!talkScene(id) || !isTalkSceneOpen(id)) return;
    // Only agreed opens the scene at once, as the sole route on the Talk path; unasked and
    // declined both keep the id in pendingTalkScene and show the consent.
    if (m_consent.talk == DataConsent::Answer::agreed) {
        setTab(AppTab::talk);
        setTalkPath({Route::talk(id)});
        return;
    }
    pendingTalkScene = id;
    setShowTalkConsent(true);
}

void AppModel::addKeptToReview(const QList<Phrase>& phrases)
{
    // progressChanged and a save follow every phrase, even one addSayIfNew leaves as it was, so n
    // phrases give n saves; an empty list gives none.
    for (const Phrase& phrase : phrases) {
        m_progress.addSayIfNew(phrase.id, now(), m_calendar);
        emit progressChanged();
        saveProgress();
    }
}

void AppModel::markTalkSceneDone(const QString& id)
{
    // The whole set is handed to setTalkDone rather than changed in place; a scene already done
    // gives an equal set.
    QSet<QString> done = m_talkDone;
    done.insert(id);
    setTalkDone(std::move(done));
}
