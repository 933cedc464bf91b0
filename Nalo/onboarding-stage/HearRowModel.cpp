/*
 * Backs one row of the hear-yourself beat: row 0 the order, any other row the answer. `setFlow`
 * wires the flow's tile and take changes to `update`, which rebuilds the row. Said-in-head changes
 * and the player's ID and progress changes only emit `changed`, so the getters are read again.
 * `update` picks the row's phrase and lays it out in a style shared by both phrases, then strips
 * markup from the tiles. The getters read the flow, the app and the player on each call, returning
 * empty values while no flow is set.
 */
#include "HearRowModel.h"

#include "AppModel.h"
#include "CompareModel.h"
#include "Markup.h"
#include "Player.h"

#include <QHash>

using Beat = OnboardingFlow::Beat;

HearRowModel::HearRowModel(QObject* parent) : QObject(parent) {}

// Both rows are laid out at the smallest font any phrase needs, scaling height and padding with
// it. The result is cached for the life of the process, keyed by `mac` and the texts joined with a
// unit separator.
OnboardingTileRow::Style HearRowModel::tileStyle(bool mac, const QStringList& texts)
{
    // Asked on every frame of the beat: kept by its arguments for the run.
    static QHash<QString, OnboardingTileRow::Style> styles;
    const QString key = (mac ? QStringLiteral("1|") : QStringLiteral("0|")) + texts.join(QChar(0x1f));
    if (const auto it = styles.constFind(key); it != styles.constEnd()) return *it;
    const OnboardingTileRow::Style base =
        mac ? OnboardingTileRow::Style{44, 22, 11, 308, 0, 1} : OnboardingTileRow::Style{38, 19, 9, 271, 0, 1};
    double font = base.fontSize;
    // Each text is laid out in the base style; the smallest font any of them settles on wins.
    for (const QString& text : texts)
        font = std::min(font, OnboardingTileRow::layout(text, base, 1).fontSize);
    // For example, a base font of 20 that one phrase needs reduced to 18 gives a ratio of 0.9, so
    // height and padding shrink by 0.9 as well.
    const double ratio = font / base.fontSize;
    OnboardingTileRow::Style style = base;
    style.height = base.height * ratio;
    style.fontSize = font;
    style.padding = base.padding * ratio;
    styles.insert(key, style);
    return style;
}

std::optional<qint64> HearRowModel::litTile(const QString& playingID, int row, const QString& phraseID,
                                            const QString& phraseText, double progress)
{
    if (playingID.isEmpty()) return std::nullopt;
    // Lights a tile only while this row's take ("take" plus the row, for example "take1") or the
    // phrase itself plays.
    if (playingID != QStringLiteral("take") + QString::number(row) && playingID != phraseID) return std::nullopt;
    // The word index comes from the phrase text and the play progress.
    return CompareModel::wordIndex(phraseText, progress);
}

void HearRowModel::setFlow(OnboardingFlow* flow)
{
    if (m_flow == flow) return;
    if (m_flow) {
        // Drops every connection from the old flow and from its player before the new ones are
        // made.
        disconnect(m_flow, nullptr, this, nullptr);
        disconnect(&m_flow->app().player(), nullptr, this, nullptr);
    }
    m_flow = flow;
    if (m_flow) {
        connect(m_flow, &OnboardingFlow::tilesChanged, this, &HearRowModel::update);
        connect(m_flow, &OnboardingFlow::takesChanged, this, &HearRowModel::update);
        connect(m_flow, &OnboardingFlow::saidInHeadChanged, this, &HearRowModel::changed);
        Player* player = &m_flow->app().player();
        connect(player, &Player::playingIDChanged, this, &HearRowModel::changed);
        connect(player, &Player::progressChanged, this, &HearRowModel::changed);
    }
    // Runs even with no flow, so clearing the flow empties the row.
    update();
}

void HearRowModel::setRow(int row)
{
    if (m_row == row) return;
    m_row = row;
    update();
}

void HearRowModel::setMac(bool mac)
{
    if (m_mac == mac) return;
    m_mac = mac;
    update();
}

void HearRowModel::update()
{
    // Cleared first, so a missing flow or phrase leaves an empty row rather than stale tiles.
    m_phrase.reset();
    m_tiles.clear();
    m_layout = {};
    if (m_flow) {
        const Beat beat = m_row == 0 ? Beat::yourOrder : Beat::yourAnswer;
        m_phrase = m_flow->phrase(beat);
        QStringList texts;
        // Both beats' phrases feed the style, so the two rows share one tile size.
        for (const Beat b : {Beat::yourOrder, Beat::yourAnswer})
            if (const auto phrase = m_flow->phrase(b)) texts.append(phrase->text);
        // A missing phrase is laid out from empty text.
        m_layout = OnboardingTileRow::layout(m_phrase ? m_phrase->text : QString(), tileStyle(m_mac, texts), 1);
        for (const QString& tile : m_flow->tilesOf(int(beat))) {
            const auto line = Markup::parse(tile);
            // Tiles with markup show their plain text; a tile that does not parse is shown as
            // written.
            m_tiles.append(line ? line->text() : tile);
        }
    }
    emit changed();
}

int HearRowModel::lit() const
{
    // -1 when there is no flow or phrase, as well as when nothing of this row is playing.
    if (!m_flow || !m_phrase) return -1;
    const Player& player = m_flow->app().player();
    const auto index = litTile(player.playingIDText(), m_row, m_phrase->id, m_phrase->text, player.progress());
    return index ? int(*index) : -1;
}

bool HearRowModel::showsYou() const
{
    // True only when this row's beat has a take, the learner did not say it in their head, and a
    // microphone is available.
    return m_flow && !m_flow->saidInHead() && !m_flow->app().noMicrophone()
           && m_flow->takes().contains(m_row == 0 ? Beat::yourOrder : Beat::yourAnswer);
}

QList<float> HearRowModel::takePeaks() const
{
    if (!showsYou()) return {};
    const auto take = m_flow->takes().value(m_row == 0 ? Beat::yourOrder : Beat::yourAnswer);
    // The waveform is read from the take's recorded file.
    return m_flow->app().peaks(QUrl::fromLocalFile(take.fileURL));
}

QList<float> HearRowModel::partnerPeaks() const
{
    // The partner's waveform is looked up by the phrase's ID.
    return m_flow && m_phrase ? m_flow->app().peaks(m_phrase->id, false) : QList<float>();
}

bool HearRowModel::takePlaying() const
{
    return m_flow && m_flow->app().player().playingIDText() == takeID();
}

bool HearRowModel::partnerPlaying() const
{
    return m_flow && m_phrase && m_flow->app().player().playingIDText() == m_phrase->id;
}

double HearRowModel::progress() const
{
    return m_flow ? m_flow->app().player().progress() : 0;
}

QString HearRowModel::partnerName() const
{
    return m_flow ? m_flow->partnerName() : QString();
}

QString HearRowModel::playLabel() const
{
    const QString name = partnerName();
    // Without a take to play, the label offers only the partner's line.
    if (!m_flow || m_flow->saidInHead() || m_flow->app().noMicrophone())
        return QStringLiteral("Play ") + name + QStringLiteral("\u2019s line");
    return QStringLiteral("Play your take, then ") + name + QStringLiteral("\u2019s");
}
