#pragma once
#include "AudioSink.h"
#include "AudioSpeed.h"
#include "Continuation.h"
#include "Scheduler.h"
#include "SpeechVoice.h"
#include "Task.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// Speaks Japanese text with the speech synthesizer when a course item has no recording.
// The text is turned into kana (the synthesizer can't read kanji), rendered whole on one
// worker thread and then played through the sink, so the length of what is said is known
// as it starts; speech rendered once is kept (the last few clips, every length), so a
// line rendered ahead or said before starts at once. Every utterance has its own number,
// so a late report about an utterance that has been stopped or replaced is told apart
// from one about the utterance now awaited. With no output device, speech takes its
// length all the same, in silence, timed on the scheduler. Main thread only.
class FallbackVoice : public QObject {
    Q_OBJECT

public:
    // Reports are delivered on `scheduler`'s turns; the sink is shared with the player.
    FallbackVoice(Scheduler& scheduler, std::shared_ptr<AudioSink> sink, QObject* parent = nullptr);
    ~FallbackVoice() override;

    // Speaks the text (read by the tokenizer) and returns when the utterance has finished,
    // was stopped or was replaced by a later speak. Cancelling the awaiting task does not
    // end the wait nor the speech.
    Async<> speak(QString text, AudioSpeed speed);
    // The same with the reading already known: `kana` is said in place of the text.
    Async<> speak(QString text, AudioSpeed speed, QString kana);

    // Renders the kana's speech in the background unless it is made or on its way, behind
    // anything that is to be said now.
    void prepare(const QString& kana, AudioSpeed speed);
    // The length in seconds of the kana's speech once rendered; absent before, and when
    // the synthesizer made nothing of it.
    std::optional<double> renderedSeconds(const QString& kana, AudioSpeed speed) const;

    // If a speak call waits, it returns now.
    void resumeWaiting();
    // An utterance is being made or played.
    bool isSpeaking() const { return m_speaking != 0; }
    // Cuts the utterance off at once; the waiting call is told on a later turn.
    void stopSpeaking();
    // The utterance now playing: its length, absent while it is still being rendered or
    // when nothing plays, and how many seconds of it have been played.
    std::optional<double> utteranceSeconds() const;
    double playedSeconds() const;

    // How long the text takes to say, in seconds, guessed from its morae: for when
    // nothing has been rendered.
    static double estimatedSeconds(const QString& text, AudioSpeed speed);
    // The installed voice that speak uses, or absent (the synthesizer's default voice then).
    static std::optional<SpeechVoice> japaneseVoice();
    // The choice among these voices: the best "ja-JP" voice, else the best "ja" or "ja-…"
    // voice (the first of equal quality).
    static std::optional<SpeechVoice> japaneseVoice(const QList<SpeechVoice>& installed);
    // The speaking rate on the scale where 0.5 is a normal pace: 0.45 natural, 0.32 slow.
    static double rate(AudioSpeed speed);
    // That rate as the synthesizer's words per minute.
    static int wordsPerMinute(AudioSpeed speed);
    // How many rendered clips are kept for saying again.
    static constexpr qsizetype keptClips = 32;

signals:
    // The length of some speech has become known.
    void rendered();

private:
    struct Rendering;

    Continuation<> begin(const QString& kana, AudioSpeed speed);
    void render(const QString& kana, AudioSpeed speed, bool now);
    void made(const QString& key, const PcmClip& clip);
    void keep(const QString& key, const PcmClip& clip);
    void synthesized(quint64 utterance, const PcmClip& clip);
    void clipFinished(AudioSink::ClipId clip);
    void ended(quint64 utterance);
    void report(quint64 utterance);

    Scheduler& m_scheduler;
    std::shared_ptr<AudioSink> m_sink;
    quint64 m_lastUtterance = 0;
    quint64 m_speaking = 0;  // the utterance being made or played, 0 for none
    QString m_speakingKey;   // what it says, as kept below
    AudioSink::ClipId m_clip = 0;
    double m_clipSeconds = 0;
    Scheduler::TimerId m_silence = 0;  // the end of speech the sink refused, waited out in silence
    Instant m_silentSince{};
    std::optional<Continuation<>> m_waiting;
    quint64 m_waitingUtterance = 0;
    QHash<QString, double> m_lengths;
    QHash<QString, PcmClip> m_clips;
    QList<QString> m_clipOrder;  // least recently used first
    QHash<QString, std::shared_ptr<Rendering>> m_rendering;
};
