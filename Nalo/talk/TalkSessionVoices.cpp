// The partner's lines spoken aloud: the relay's voice raced against a short wait, the
// system voice when the relay is slow or gives nothing, late audio kept for replays.
#include "Player.h"
#include "TalkSession.h"

#include "AppModel.h"
#include "Markup.h"
#include "PrivateFolder.h"
#include "Tasks.h"
#include "VoiceText.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

namespace {

using Race = FirstArrival<TalkSession::Arrival>;
using Fetch = Task<std::optional<QByteArray>>;

// The timer's late arrival is offered even after a cancel, so the race waiting on it always ends.
Async<> raceTimer(Scheduler& clock, Duration wait, std::shared_ptr<Race> race)
{
    co_await clock.sleep(wait);
    // Also when the sleep was cut short by a cancel.
    race->offer(TalkSession::Arrival{true, std::nullopt});
}

Async<> raceWatcher(Fetch fetch, std::shared_ptr<Race> race)
{
    std::optional<QByteArray> answer = co_await fetch;
    // The server's answer is offered as not late, whether it holds audio or nothing.
    race->offer(TalkSession::Arrival{false, std::move(answer)});
}

Async<> keepLateVoice(QPointer<TalkSession> self, Fetch fetch, QString japanese,
                      std::function<void(TalkSession&, const QString&, QByteArray)> store)
{
    std::optional<QByteArray> answer = co_await fetch;
    // Audio that arrives after leaving, after a cancel, or not at all is dropped; otherwise it is
    // stored so a replay of the same line finds it.
    if (!self || Tasks::isCancelled() || !answer) co_return;
    store(*self, japanese, std::move(*answer));
}

}

QString TalkSession::voiceKey(const Entry& entry) const
{
    // For example, scene "cafe" and entry 7 give "talk.cafe.7", so each entry of each scene has
    // its own key.
    return QStringLiteral("talk.") + m_scene.id + QLatin1Char('.') + QString::number(entry.id);
}

void TalkSession::startVoiceOf(const Entry& entry)
{
    trackVoiceTask(startTask(m_app.scheduler(), voice(this, entry, false, false)));
}

void TalkSession::trackVoiceTask(Task<> task)
{
    // A task handed over after leaving or after the end is cancelled at once and never kept.
    if (m_left || m_stage == Stage::end) {
        task.cancel();
        return;
    }
    // m_voiceTask is the newest task; the list keeps every one so finish and leave can cancel them
    // all.
    m_voiceTask = task;
    m_voiceTasks.append(std::move(task));
}

Task<> TalkSession::replay(qint64 entryID)
{
    const auto found =
        std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.id == entryID; });
    // An unknown id gives an empty task and plays nothing.
    if (found == m_entries.end()) return {};
    return startTask(m_app.scheduler(), voice(this, *found, false, true));
}

Async<> TalkSession::voice(QPointer<TalkSession> self, Entry entry, bool slow, bool startedByLearner)
{
    if (!self) co_return;
    const QString key = self->voiceKey(entry);
    std::optional<QByteArray> audio;
    // The cache is keyed by the line's markup, not the entry, so two entries with the same line
    // share one fetch.
    if (self->m_voiceData.contains(entry.japanese)) {
        audio = self->m_voiceData.value(entry.japanese);
    } else {
        audio = co_await fetchVoice(self, entry.japanese);
        if (!self) co_return;
        if (audio)
            self->m_voiceData.insert(entry.japanese, *audio);
        else
            self->m_voiceData.remove(entry.japanese);
    }
    // These are checked after the wait, because a line fetched after leaving or ending must not
    // play.
    if (Tasks::isCancelled() || self->m_left || self->m_stage == Stage::end) co_return;

    Player& player = self->m_app.player();
    if (audio) {
        // Audio that can't be saved to a file falls back to the system voice below, as does no
        // audio.
        if (const std::optional<QString> file = self->saveVoice(*audio, entry)) {
            self->appendVoiced(Voiced{entry.japanese, VoiceSource::server, slow});
            // A slow request plays the server's audio at 0.75 of its speed.
            co_await player.playFile(QUrl::fromLocalFile(*file), key, startedByLearner, slow ? 0.75f : 1.0f);
            co_return;
        }
    }
    self->appendVoiced(Voiced{entry.japanese, VoiceSource::system, slow});
    QString text;
    if (const auto line = Markup::displayLine(entry.japanese))
        text = VoiceText::text(*line, self->m_app.course().lexicon());
    // When the markup gives no display line or an empty voice text, the line's plain text is
    // spoken.
    if (text.isEmpty()) text = TalkLine::plainText(entry.japanese);
    co_await player.play(key, text, slow ? AudioSpeed::slow : AudioSpeed::natural, startedByLearner);
}

Async<std::optional<QByteArray>> TalkSession::fetchVoice(QPointer<TalkSession> self, QString japanese)
{
    if (!self) co_return std::nullopt;
    Scheduler& clock = self->m_app.scheduler();
    // The fetch runs as its own task, so it goes on after the wait runs out and keepLateVoice can
    // await the same fetch.
    const Fetch fetch = startTask(clock, self->m_client.voice(self->m_scene.id, TalkLine::plainText(japanese)));
    const auto race = std::make_shared<Race>();
    const Task<> timer = startTask(clock, raceTimer(clock, self->voiceWait, race));
    (void)startTask(clock, raceWatcher(fetch, race));
    // If the waiting task is cancelled, a late arrival is offered so the wait ends at once.
    const auto cancelled = [race] { race->offer(TalkSession::Arrival{true, std::nullopt}); };
    const Arrival arrival = co_await Tasks::onCancel(race->wait(), cancelled);
    // The timer is no longer needed once the race has ended.
    timer.cancel();
    // The server answered within voiceWait: its audio, or nothing, is the result.
    if (!arrival.late) co_return arrival.audio;

    // The wait ran out: the fetch is kept going so its audio can serve a replay, and it is tracked
    // so finish and leave can cancel it; this play uses the system voice.
    if (self && !self->m_left && !Tasks::isCancelled() && self->m_stage != Stage::end) {
        const auto store = [](TalkSession& session, const QString& text, QByteArray audio) {
            session.m_voiceData.insert(text, std::move(audio));
        };
        self->m_lateVoices.append(startTask(clock, keepLateVoice(self, fetch, japanese, store)));
    }
    co_return std::nullopt;
}

std::optional<QString> TalkSession::saveVoice(const QByteArray& data, const Entry& entry)
{
    if (m_left) return std::nullopt;
    // For example, entry 7 is saved as "<folder>/7.mp3".
    const QString path = m_voiceFolder + QLatin1Char('/') + QString::number(entry.id) + QStringLiteral(".mp3");
    const QFileInfo folder(m_voiceFolder);
    const QFileInfo file(path);
    // Nothing is followed out of the folder: a link in its place or a file's is refused.
    if (folder.isSymLink() || file.isSymLink()) return std::nullopt;
    // An existing regular file is reused without being written again; anything else at that path
    // is refused.
    if (file.exists()) return file.isFile() ? std::optional(path) : std::nullopt;
    // The link check is repeated after the folder is made, in case a link took its place.
    if (!PrivateFolder::make(m_voiceFolder) || QFileInfo(m_voiceFolder).isSymLink()) return std::nullopt;
    // Written whole or not at all, so that a replay never finds half a file.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return std::nullopt;
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A short write or a failed commit leaves no file at the path, and nullopt sends the caller to
    // the system voice.
    if (out.write(data) != data.size() || !out.commit()) return std::nullopt;
    return path;
}
