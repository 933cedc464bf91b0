/*
 * Holds the inputs for comparing a native recorded line with the user's own take, and plays them
 * through the app's shared player. The setters store the native line's ID and text, the take file
 * and its length, and the auto-play flag, then emit change signals. Player signals are forwarded
 * as this model's own signals. Waveform peaks, playing flags and the highlighted word are read
 * fresh from the app and player on each call. Playback runs as cancellable tasks on the app
 * scheduler: start replaces the task in m_playing, and appear schedules an auto-play in m_auto
 * that disappear and the destructor cancel.
 */
#include "CompareModel.h"
#include "Player.h"

#include "AppModel.h"
#include "CourseLookups.h"
#include "JapaneseText.h"
#include "JapaneseTextLayout.h"
#include "Markup.h"
#include "Tasks.h"

#include <QUrl>

#include <chrono>

CompareModel::CompareModel(QObject* parent) : QObject(parent) {}

CompareModel::~CompareModel()
{
    // Cancelling both tasks here stops any pending playback; the coroutines also hold only a
    // QPointer to this model, so they end rather than touch a destroyed object.
    m_playing.cancel();
    m_auto.cancel();
}

void CompareModel::setApp(AppModel* app)
{
    if (m_app == app) return;
    m_app = app;
    // Reconnects to the new app's player; without this the model would keep hearing the old
    // player's signals.
    watchPlayer();
    prepareNative();
    emit inputsChanged();
    emit takeChanged();
    emit nativeSecondsChanged();
}

void CompareModel::watchPlayer()
{
    // Old connections are dropped first, so setting a null app leaves this model listening to
    // nothing.
    for (const auto& connection : std::as_const(m_playerConnections))
        disconnect(connection);
    m_playerConnections.clear();
    if (!m_app) return;
    Player* player = &m_app->player();
    m_playerConnections = {
        connect(player, &Player::playingIDChanged, this, &CompareModel::playerChanged),
        connect(player, &Player::progressChanged, this, &CompareModel::playerChanged),
        connect(player, &Player::durationsChanged, this, &CompareModel::nativeSecondsChanged),
    };
}

void CompareModel::prepareNative()
{
    // All three inputs are needed, so whichever of the app, ID or text is set last triggers the
    // preparation.
    if (m_app && !m_nativeID.isEmpty() && !m_nativeText.isEmpty())
        m_app->player().prepareLine(m_nativeID, m_nativeText, AudioSpeed::natural);
}

void CompareModel::setNativeID(const QString& id)
{
    if (m_nativeID == id) return;
    m_nativeID = id;
    prepareNative();
    emit inputsChanged();
    emit nativeSecondsChanged();
}

void CompareModel::setNativeText(const QString& text)
{
    if (m_nativeText == text) return;
    m_nativeText = text;
    prepareNative();
    emit inputsChanged();
}

void CompareModel::setTakeFile(const QString& file)
{
    if (m_takeFile == file) return;
    m_takeFile = file;
    emit takeChanged();
}

void CompareModel::setTakeDurationMs(qint64 ms)
{
    if (m_takeDurationMs == ms) return;
    m_takeDurationMs = ms;
    emit takeChanged();
}

void CompareModel::setAutoPlay(bool on)
{
    if (m_autoPlay == on) return;
    m_autoPlay = on;
    emit inputsChanged();
}

QString CompareModel::speakerName() const
{
    const auto speaker = m_app ? CourseLookups::firstF1Speaker(m_app->course()) : std::nullopt;
    // Falls back when there is no app or the course yields no speaker.
    return speaker ? speaker->name : QStringLiteral("Native");
}

QString CompareModel::headingLine() const
{
    const auto speaker = m_app ? CourseLookups::firstF1Speaker(m_app->course()) : std::nullopt;
    return speaker ? speaker->name + QStringLiteral("\u2019s voice, then yours")
                   : QStringLiteral("The model voice, then yours");
}

QString CompareModel::playLabel(const QString& name)
{
    // Only the exact name "You" picks the take label; any other name N gives "Play N’s line".
    return name == u"You" ? QStringLiteral("Play your take")
                          : QStringLiteral("Play ") + name + QStringLiteral("\u2019s line");
}

QStringList CompareModel::chips() const
{
    QStringList chips;
    for (const QString& word : JapaneseText::wordTexts(m_nativeText)) {
        const auto parsed = Markup::parse(word);
        // Words that parse as markup contribute their plain text; the rest are kept verbatim.
        chips.append(parsed ? parsed->text() : word);
    }
    return chips;
}

double CompareModel::nativeSeconds() const
{
    if (!m_app || m_nativeID.isEmpty()) return 0;
    // An unknown duration reads as 0 seconds.
    return m_app->player().duration(m_nativeID, AudioSpeed::natural).value_or(0);
}

QList<float> CompareModel::nativePeaks() const
{
    return m_app && !m_nativeID.isEmpty() ? m_app->peaks(m_nativeID, false) : QList<float>{};
}

QList<float> CompareModel::takePeaks() const
{
    return m_app && !m_takeFile.isEmpty() ? m_app->peaks(QUrl::fromLocalFile(m_takeFile)) : QList<float>{};
}

bool CompareModel::nativePlaying() const
{
    return m_app && !m_nativeID.isEmpty() && m_app->player().playingID() == m_nativeID;
}

bool CompareModel::takePlaying() const
{
    // The take is always played under the fixed takeID, which is how its playing state is
    // recognised.
    return m_app && m_app->player().playingID() == QString(takeID);
}

double CompareModel::progress() const
{
    return m_app ? m_app->player().progress() : 0;
}

int CompareModel::currentWord() const
{
    // -1 means no word is highlighted.
    if (!highlighting()) return -1;
    const auto index = wordIndex(m_nativeText, progress());
    return index ? int(*index) : -1;
}

std::optional<qint64> CompareModel::wordIndex(const QString& text, double progress)
{
    const auto parsed = Markup::parse(text);
    const QList<MarkupWord> words = parsed ? parsed->words : JapaneseText::plainWords(text);
    const QList<JapaneseTextLayout::Span> spans = JapaneseTextLayout::wordSpans(words);
    if (spans.isEmpty()) return std::nullopt;
    // Picks the first span ending after progress. With span ends 0.3, 0.7 and 1.0, a progress of
    // 0.5 gives index 1; 1.0 matches no end and clamps to index 2.
    for (qsizetype i = 0; i < spans.size(); ++i)
        if (spans[i].end > progress) return i;
    return spans.size() - 1;
}

void CompareModel::playNative()
{
    start(What::native);
}
void CompareModel::playTake()
{
    start(What::take);
}
void CompareModel::playBoth()
{
    start(What::both);
}

void CompareModel::start(What what)
{
    if (!m_app) return;
    emit compared();
    // Cancelling the previous task keeps a single playback sequence running at a time.
    m_playing.cancel();
    m_playing = startTask(m_app->scheduler(), play(this, what));
}

Async<> CompareModel::play(QPointer<CompareModel> self, What what)
{
    // The coroutine can outlive the model, so each step re-checks the guarded pointers before
    // using them.
    if (!self || !self->m_app) co_return;
    const QPointer<AppModel> app = self->m_app;
    const auto native = [self, app]() -> Async<> {
        if (!self || !app) co_return;
        co_await app->player().playLine(self->m_nativeID, self->m_nativeText, AudioSpeed::natural, app->course(), true);
    };
    const auto take = [self, app]() -> Async<> {
        if (!self || !app) co_return;
        co_await app->player().playFile(QUrl::fromLocalFile(self->m_takeFile), QString(takeID), true, 1.0f);
    };
    switch (what) {
    case What::native:
        co_await native();
        co_return;
    case What::take:
        co_await take();
        co_return;
    case What::both:
        break;
    }
    // Only the both case reaches here: native line first, then a 250 ms pause, then the take,
    // stopping early if the task is cancelled.
    co_await native();
    if (Tasks::isCancelled() || !app) co_return;
    co_await app->scheduler().sleep(std::chrono::milliseconds(250));
    if (Tasks::isCancelled()) co_return;
    co_await take();
}

void CompareModel::appear()
{
    if (!m_app) return;
    m_auto.cancel();
    m_auto = startTask(m_app->scheduler(), autoPlayIn(this));
}

Async<> CompareModel::autoPlayIn(QPointer<CompareModel> self)
{
    // The auto-play flag is read only before the delay, so turning it off during the 600 ms wait
    // does not stop playback.
    if (!self || !self->m_autoPlay || !self->m_app) co_return;
    co_await self->m_app->scheduler().sleep(std::chrono::milliseconds(600));
    if (Tasks::isCancelled() || !self) co_return;
    emit self->autoPlayed();
    self->start(What::both);
}

void CompareModel::disappear()
{
    // Stops both a pending auto-play and any playback in progress.
    m_auto.cancel();
    m_playing.cancel();
}
