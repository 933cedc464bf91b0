#pragma once
#include "CafePhoto.h"
#include "OnboardingFlow.h"
#include "OnboardingTileRow.h"
#include "SpeakingSession.h"
#include "SpeechOutcome.h"
#include "StageCurves.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <array>
#include <optional>

// The marks the stage reads, in a fixed order so that a frame looks each up once.
enum class StageMark {
    appear,
    name,
    promise,
    hearHer,
    mic,
    micDone,
    cardTop,
    talk,
    yourOrder,
    sheAsks,
    yourAnswer,
    coffee,
    hear,
    close,
    pressedOnce,
    press,
    release,
    y,
    yEnd,
    tiles1,
    tiles2,
    l1,
    l1End,
    l1SpeedS,
    l2,
    l2End,
    l3,
    l3End,
    count
};

// Everything one frame of the stage is drawn from: the ages of the marks at the frame's
// moment, what the flow shows, the window's measures and the heights measured so far.
struct StageSnapshot {
    using Beat = OnboardingFlow::Beat;
    using Phase = SpeakingSession::PhaseKind;

    std::array<double, size_t(StageMark::count)> ages = filled();
    double age(StageMark mark) const { return ages[size_t(mark)]; }
    // Reads every mark's age at `at` from the flow's marks.
    void readAges(const OnboardingMarks& marks, Instant at);
    bool has(StageMark mark) const { return age(mark) > -900; }

    Beat beat = Beat::name;
    bool finished = false;
    bool saidInHead = false;
    bool noMicrophone = false;
    bool lineHeard = false;
    bool tilesReady = false;
    bool holdBlocked = false;
    bool showsGoOn = false;
    bool soundOff = false;
    bool canSkip = false;
    Phase phase = Phase::idle;
    std::optional<SpeechOutcome::Kind> outcome;
    QString hint;
    QString note;
    QString partnerName;
    QSet<qint64> offWords;
    // The flow's tile words per order beat; none until the beat's tiles are shown.
    std::optional<qint64> orderWords;
    std::optional<qint64> answerWords;
    bool hasOrderPhrase = false;
    bool hasAnswerPhrase = false;
    // The two lines laid out at full size and shrunk.
    OnboardingTileRow orderRow;
    OnboardingTileRow orderSmall;
    OnboardingTileRow answerRow;
    OnboardingTileRow answerSmall;

    bool reduce = false;
    bool mac = true;
    std::optional<CupRest> cupRest;
    std::optional<double> wall;
    QHash<QString, double> heights;
    double stageScale = 1;
    double bottomInset = 0;
    double level = 0;
    // The frame's moment in seconds on a fixed clock, for the hold button's breathing.
    double clock = 0;

    bool orderBeat() const { return beat == Beat::yourOrder || beat == Beat::yourAnswer; }
    std::optional<double> height(const QString& key) const;

private:
    static std::array<double, size_t(StageMark::count)> filled()
    {
        std::array<double, size_t(StageMark::count)> a{};
        a.fill(StageCurves::absent);
        return a;
    }
};

// Where one element stands on the 1000 × 680 canvas: its frame's top-left corner,
// scale and rotation about its centre, opacity and saturation, and whether it takes
// clicks. An element that is not present is not drawn at all.
struct Placement {
    Q_GADGET
    Q_PROPERTY(bool present MEMBER present)
    Q_PROPERTY(double x MEMBER x)
    Q_PROPERTY(double y MEMBER y)
    Q_PROPERTY(double scaleX MEMBER scaleX)
    Q_PROPERTY(double scaleY MEMBER scaleY)
    Q_PROPERTY(double rotation MEMBER rotation)
    Q_PROPERTY(double opacity MEMBER opacity)
    Q_PROPERTY(double saturation MEMBER saturation)
    Q_PROPERTY(bool hits MEMBER hits)

public:
    bool present = false;
    double x = 0;
    double y = 0;
    double scaleX = 1;
    double scaleY = 1;
    double rotation = 0;
    double opacity = 0;
    double saturation = 1;
    bool hits = false;
    friend bool operator==(const Placement&, const Placement&) = default;
};

// A flying word tile: its placement, its highlight and whether it was heard differently.
struct TilePlacement : Placement {
    Q_GADGET
    Q_PROPERTY(double flash MEMBER flash)
    Q_PROPERTY(bool off MEMBER off)
    Q_PROPERTY(double width MEMBER width)
    Q_PROPERTY(double height MEMBER height)
    Q_PROPERTY(double fontSize MEMBER fontSize)

public:
    double flash = 0;
    bool off = false;
    double width = 0;
    double height = 0;
    double fontSize = 0;
    friend bool operator==(const TilePlacement&, const TilePlacement&) = default;
};

// The hold button's two breathing rings and its disc.
struct HoldFace {
    Q_GADGET
    Q_PROPERTY(double outerScale MEMBER outerScale)
    Q_PROPERTY(double outerOpacity MEMBER outerOpacity)
    Q_PROPERTY(double outerStroke MEMBER outerStroke)
    Q_PROPERTY(double innerScale MEMBER innerScale)
    Q_PROPERTY(double innerOpacity MEMBER innerOpacity)
    Q_PROPERTY(double innerStroke MEMBER innerStroke)
    Q_PROPERTY(double innerWidth MEMBER innerWidth)
    Q_PROPERTY(double discScale MEMBER discScale)
    Q_PROPERTY(bool dimmed MEMBER dimmed)

public:
    double outerScale = 1.2;
    double outerOpacity = 0.25;
    double outerStroke = 0.15;
    double innerScale = 0.97;
    double innerOpacity = 0.45;
    double innerStroke = 0.3;
    double innerWidth = 1.5;
    double discScale = 1;
    bool dimmed = false;
    friend bool operator==(const HoldFace&, const HoldFace&) = default;
};

// The consent card's placement and its inner paddings.
struct ConsentLayout {
    Q_GADGET
    Q_PROPERTY(Placement card MEMBER card)
    Q_PROPERTY(double padTop MEMBER padTop)
    Q_PROPERTY(double padSide MEMBER padSide)
    Q_PROPERTY(double padBottom MEMBER padBottom)
    Q_PROPERTY(double promiseTop MEMBER promiseTop)
    Q_PROPERTY(double detailTop MEMBER detailTop)
    Q_PROPERTY(double acceptTop MEMBER acceptTop)

public:
    Placement card;
    double padTop = 30;
    double padSide = 30;
    double padBottom = 16;
    double promiseTop = 18;
    double detailTop = 12;
    double acceptTop = 24;
};

// What the partner card shows of its line at a moment.
struct PartnerLine {
    bool slow = false;
    // Write-on progress; none: the line stands written.
    std::optional<double> writeOn;
    double translation = 0;
    double note = 0;
    double wave = 1;
    double again = 0;
    bool againHits = false;
};

// The layers of the stage, bottom to top; each exists by its own marks.
struct StageLayers {
    bool title = false;
    bool promise = false;
    bool partner = false;
    bool coffee = false;
    bool hear = false;
    bool closing = false;
    bool consent = false;
    bool skip = false;
    friend bool operator==(const StageLayers&, const StageLayers&) = default;
};

// Every placement of one frame.
struct StageFrame {
    StageLayers layers;
    Placement wordmark, tagline, begin;
    Placement promise;
    Placement partnerCard, soundOff;
    int partnerLine = 0;
    bool partnerQuiet = false;
    bool partnerGrown = false;
    std::array<Placement, 2> lineCards;
    Placement instruction, youSaid, dots, badge, hint, liveWave, talk;
    QList<TilePlacement> orderTiles, answerTiles;
    double holdTop = 0;
    double selfCheckTop = 0;
    HoldFace face;
    Placement counter, cup, coffeeLine;
    Placement hearBlock, continueButton, takesRow;
    std::array<Placement, 2> hearRows;
    Placement preview, startButton;
    std::array<Placement, 4> chips;
    ConsentLayout consent;
    Placement skip;
};

// The stage's geometry: pure functions of a snapshot.
namespace StageGeometry {

using Beat = OnboardingFlow::Beat;

StageLayers layers(const StageSnapshot& s);

// Title scene.
Placement wordmark(const StageSnapshot& s);
Placement tagline(const StageSnapshot& s);
Placement begin(const StageSnapshot& s);
// Promise line.
Placement promise(const StageSnapshot& s);
// Partner card and the label under it.
Placement partnerCard(const StageSnapshot& s);
int partnerLine(Beat beat);
bool partnerQuiet(Beat beat);
Placement soundOff(const StageSnapshot& s);
// The partner card's line at a moment; `duration` is the line's recording length at the
// speed `slow` gives (0 without one).
bool partnerSlow(const StageSnapshot& s, int line);
PartnerLine partnerLineState(const StageSnapshot& s, int line, double duration);
// The heights table's key of the partner card.
QString partnerHeightKey(int line, bool quiet);

// The learner's line card (0 order, 1 answer) and the rows under it.
Placement lineCard(const StageSnapshot& s, int index);
double sinceLine(const StageSnapshot& s);
std::optional<double> lineWriteOn(double sinceLine, double duration);
double lineCardTop(const StageSnapshot& s, int index);
double tileRowTop(const StageSnapshot& s, int index);
double youSaidTop(const StageSnapshot& s);
double hintTop(const StageSnapshot& s);

// Talk area.
Placement instruction(const StageSnapshot& s);
Placement youSaid(const StageSnapshot& s);
struct TileFlight {
    qint64 k = 0;
    qint64 n = 0;
    const OnboardingTileRow* row = nullptr;
    const OnboardingTileRow* small = nullptr;
    double t = StageCurves::absent;
    double rowY = 0;
    double shrink = 0;
    bool off = false;
    double fade = 1;
};
TilePlacement flyingTile(const StageSnapshot& s, const TileFlight& flight);
QList<TilePlacement> orderTiles(const StageSnapshot& s);
QList<TilePlacement> answerTiles(const StageSnapshot& s);
double settle(qint64 n, bool reduce);
Placement checkingDots(const StageSnapshot& s);
Placement badge(const StageSnapshot& s);
Placement hintBlock(const StageSnapshot& s);
Placement liveWave(const StageSnapshot& s);
Placement talkControl(const StageSnapshot& s);
// The hold area's and the self-check's top within the talk control.
double holdTop(const StageSnapshot& s);
double selfCheckTop(const StageSnapshot& s);
double holdSize(bool mac);
bool showsSelfCheck(const StageSnapshot& s);
double pulse(double clock, bool reduce);
HoldFace holdFace(double level, bool listening, double pulse, bool reduce, bool dimmed);
HoldFace holdFace(const StageSnapshot& s);

// Coffee, hear yourself, how it continues.
Placement counterLight(const StageSnapshot& s);
Placement cup(const StageSnapshot& s);
Placement coffeeLine(const StageSnapshot& s);
double coffeeLineWidth(const StageSnapshot& s);
Placement hearBlock(const StageSnapshot& s);
Placement continueButton(const StageSnapshot& s);
Placement hearRow(const StageSnapshot& s, int row);
Placement takesRow(const StageSnapshot& s);
Placement preview(const StageSnapshot& s);
Placement chip(const StageSnapshot& s, int index);
Placement startButton(const StageSnapshot& s);

// Consent card and the narrow Skip.
ConsentLayout consent(const StageSnapshot& s);
Placement skip(const StageSnapshot& s);

StageFrame frame(const StageSnapshot& s);

}

// The stage's texts that depend on the flow.
namespace StageTexts {

QString instruction(bool noMicrophone, bool saidInHead, bool mac);
QString instructionSub(bool noMicrophone, bool saidInHead, bool mac);
// First of: the note, the hint, a close or not-quite outcome; empty for none.
QString hint(const QString& note, const QString& hint, std::optional<SpeechOutcome::Kind> outcome,
             const QString& partnerName);
// The narrow hold button's label: empty once the tiles are ready.
QString holdLabel(bool listening, bool tilesReady, bool holdBlocked);
QString soundOff(const QString& partnerName);
QString hearTitle(bool hasTakes);
QString takes(bool kept);
QString keepLabel(bool kept);
QString keepHint(bool kept);
QString shareHint(const QString& partnerName);
QString partnerNote(OnboardingFlow::Beat beat, int line);

}
