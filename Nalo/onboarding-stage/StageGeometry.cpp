/*
 * Turns one snapshot of the onboarding stage into a frame of element placements, plus the texts
 * shown beside them. StageSnapshot::readAges fills an age for each mark by looking it up by name
 * in StageMark order. Every geometry function is then a pure function of that snapshot: it reads
 * mark ages, flags and measured heights, runs them through the StageCurves easings and springs,
 * and returns a Placement. layers() decides which scenes are live, and frame() checks it so that
 * only those scenes' elements get computed. StageTexts picks wording from the same flags.
 */
#include "StageGeometry.h"

#include "OnboardingScreen.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace StageCurves;
using M = StageMark;

namespace {

// The flow's names of the marks, in the order of StageMark.
const std::array<QString, size_t(StageMark::count)>& markNames()
{
    // The order must match StageMark, since readAges pairs ages[i] with names[i]; a name out of
    // place would hand an element another mark's age.
    static const std::array<QString, size_t(StageMark::count)> names{
        QStringLiteral("appear"),  QStringLiteral("name"),       QStringLiteral("promise"),
        QStringLiteral("hearHer"), QStringLiteral("mic"),        QStringLiteral("micDone"),
        QStringLiteral("cardTop"), QStringLiteral("talk"),       QStringLiteral("yourOrder"),
        QStringLiteral("sheAsks"), QStringLiteral("yourAnswer"), QStringLiteral("coffee"),
        QStringLiteral("hear"),    QStringLiteral("close"),      QStringLiteral("pressedOnce"),
        QStringLiteral("press"),   QStringLiteral("release"),    QStringLiteral("y"),
        QStringLiteral("yEnd"),    QStringLiteral("tiles1"),     QStringLiteral("tiles2"),
        QStringLiteral("l1"),      QStringLiteral("l1End"),      QStringLiteral("l1SpeedS"),
        QStringLiteral("l2"),      QStringLiteral("l2End"),      QStringLiteral("l3"),
        QStringLiteral("l3End")};
    return names;
}

}

void StageSnapshot::readAges(const OnboardingMarks& marks, Instant at)
{
    const auto& names = markNames();
    // All ages are read at the same instant, so every element in one frame agrees on time.
    for (size_t i = 0; i < names.size(); ++i)
        ages[i] = marks.age(names[i], at);
}

std::optional<double> StageSnapshot::height(const QString& key) const
{
    // An unmeasured height yields nullopt, so each caller picks its own fallback with value_or,
    // for example 116 in promise or 206 in soundOff.
    const auto it = heights.constFind(key);
    if (it == heights.constEnd()) return std::nullopt;
    return *it;
}

namespace StageGeometry {

namespace {

double opacity(double value)
{
    return clamp(value);
}

// present starts true; callers overwrite present and hits from layers() or their own tests.
// Opacity is clamped here, so a spring that overshoots 1 cannot push alpha above 1.
Placement at(double x, double y, double alpha)
{
    Placement p;
    p.present = true;
    p.x = x;
    p.y = y;
    p.opacity = opacity(alpha);
    return p;
}

// A moving exit: eased, or a step with Reduce Motion.
double moving(double eased, bool reduce)
{
    // step turns any eased value above 0 into 1, so under Reduce Motion the element jumps to its
    // end position as soon as the exit begins.
    return reduce ? step(eased) : eased;
}

// The primary buttons' entrance: a spring, or a short linear fade with Reduce Motion.
double buttonIn(const StageSnapshot& s, double t)
{
    // The spring with damping 0.8 overshoots 1, but at() clamps the resulting opacity.
    return s.reduce ? clamp(t / 0.3) : spring(t, 1.3, 0.8, false);
}

int rowOf(Beat beat)
{
    // Relies on Beat's declared order: beats after sheAsks use the answer row (1), all earlier
    // ones the order row (0).
    return int(beat) > int(Beat::sheAsks) ? 1 : 0;
}

}

StageLayers layers(const StageSnapshot& s)
{
    // Each layer switches on when its mark's age turns positive and stays on until a later mark is
    // a short tail old, so outgoing and incoming scenes overlap while they crossfade. An unset
    // later mark reads −1000, which keeps "age < x" true; for example, the promise layer stays on
    // until hearHer is set and 1 s old. The title layer lasts 0.8 s past promise, just covering
    // the 0.7 s titleExit.
    StageLayers l;
    l.title = s.age(M::promise) < 0.8;
    l.promise = s.age(M::promise) > 0 && s.age(M::hearHer) < 1;
    l.partner = s.age(M::promise) > 1 && s.age(M::hear) < 1;
    l.coffee = s.age(M::coffee) > 0 && s.age(M::close) < 0.6;
    l.hear = s.age(M::hear) > 0 && s.age(M::close) < 0.6;
    l.closing = s.age(M::close) > 0;
    l.consent = s.age(M::mic) > 0 && s.age(M::micDone) < 0.6;
    l.skip = !s.mac && s.canSkip;
    return l;
}

// Title scene.

namespace {
double titleExit(const StageSnapshot& s)
{
    // 0 until promise is set, then eases to 1 over 0.7 s.
    return easeInOut(clamp(s.age(M::promise) / 0.7));
}
}

Placement wordmark(const StageSnapshot& s)
{
    const double x = titleExit(s);
    const double moved = moving(x, s.reduce);
    // Rises 60 px and shrinks 6 % as the title exits. Opacity uses the eased x even under Reduce
    // Motion, so the fade stays gradual while the movement jumps.
    Placement p = at(s.mac ? 290 : 46.5, (s.mac ? 150 : 289.2) - 60 * moved, 1 - x);
    p.present = layers(s).title;
    p.scaleX = p.scaleY = 1 - 0.06 * moved;
    return p;
}

Placement tagline(const StageSnapshot& s)
{
    const double a = s.age(M::appear);
    const double x = titleExit(s);
    const double moved = moving(x, s.reduce);
    // Enters 5.8 s after appear: eased over 0.6 s, or a 0.3 s linear fade under Reduce Motion.
    const double e = s.reduce ? clamp((a - 5.8) / 0.3) : easeOut(clamp((a - 5.8) / 0.6));
    Placement p =
        at(0, (s.mac ? 372 : 452) + 18 * (1 - spring(a - 5.8, 1.3, 0.74, s.reduce)) - 40 * moved, e * (1 - x));
    p.present = layers(s).title;
    return p;
}

Placement begin(const StageSnapshot& s)
{
    const double a = s.age(M::appear);
    const double sp = spring(a - 6.4, 1.3, 0.74, s.reduce);
    const double in = s.reduce ? clamp((a - 6.4) / 0.3) : sp;
    // The position always follows sp, which under Reduce Motion is a step, so the button lands at
    // once. Its opacity fades out over 0.4 s after promise.
    Placement p = at(s.mac ? 360 : 24, (s.mac ? 548 : 744) + 46 * (1 - sp), in * fade(clamp(s.age(M::promise) / 0.4)));
    p.present = layers(s).title;
    // Tappable only during the name beat, from 6 s after appear.
    p.hits = p.present && a > 6 && s.beat == Beat::name;
    return p;
}

Placement promise(const StageSnapshot& s)
{
    const double p = s.age(M::promise);
    // Exit runs over 0.5 s after hearHer, because the age is doubled before clamping.
    const double x = easeInOut(clamp(2 * s.age(M::hearHer)));
    const double moved = moving(x, s.reduce);
    const double sp = spring(p, 1.2, 0.8, s.reduce);
    const double g = s.reduce ? clamp(p / 0.3) : std::min(1.0, easeOut(clamp(2 * p)));
    Placement out;
    if (s.mac) {
        double top = 150;
        // With a known wall on mac, the card's bottom sits 6 px above it, clamped to 64…150.
        // Example: wall 200 and height 116 give 200 − 6 − 116 = 78.
        if (s.wall) top = std::clamp(*s.wall - 6 - s.height(QStringLiteral("promise")).value_or(116), 64.0, 150.0);
        out = at(76 - 24 * moved, 26 * (1 - sp) + top, (1 - x) * g);
    } else {
        out = at(28, 26 * (1 - sp) + 146 - 30 * moved, (1 - x) * g);
    }
    out.present = layers(s).promise;
    return out;
}

// Partner card.

int partnerLine(Beat beat)
{
    // Chooses which of the three partner lines the card shows for the beat: 1 while she asks and
    // you answer, 2 from coffee on, otherwise 0.
    switch (beat) {
    case Beat::sheAsks:
    case Beat::yourAnswer:
        return 1;
    case Beat::coffee:
    case Beat::hearYourself:
    case Beat::howItContinues:
        return 2;
    default:
        return 0;
    }
}

bool partnerQuiet(Beat beat)
{
    // Quiet beats are the ones where the user has the microphone or speaks a line.
    return beat == Beat::microphone || beat == Beat::yourOrder || beat == Beat::yourAnswer;
}

QString partnerHeightKey(int line, bool quiet)
{
    return QStringLiteral("her.") + QString::number(line)
           + (quiet ? QStringLiteral(".true") : QStringLiteral(".false"));
}

Placement partnerCard(const StageSnapshot& s)
{
    const double p = s.age(M::promise);
    // s1 slides the card in 1.1 s after promise, s2 moves it once hearHer starts, and s3 docks it
    // at the top from cardTop.
    const double s1 = spring(p - 1.1, 1.25, 0.78, s.reduce);
    const double s2 = spring(s.age(M::hearHer) - 0.1, 1.15, 0.8, s.reduce);
    const double s3 = spring(s.age(M::cardTop), 1.15, 0.82, s.reduce);
    double x = 0;
    double y = 0;
    if (s.mac) {
        const double s4 = spring(s.age(M::yourOrder), 1.2, 0.8, s.reduce);
        const double s5 = spring(s.age(M::sheAsks), 1.2, 0.8, s.reduce);
        const double s6 = spring(s.age(M::yourAnswer), 1.2, 0.8, s.reduce);
        const double s7 = spring(s.age(M::coffee), 1.2, 0.8, s.reduce);
        // On mac the card enters from 160 px right and shifts 220 left after hearHer. It also
        // slides a further 224 left while a user line card shows: s4·(1 − s5) is near 1 between
        // yourOrder and sheAsks, and s6·(1 − s7) between yourAnswer and coffee.
        x = 500 + 160 * (1 - s1) - 220 * s2 - 224 * (s4 * (1 - s5) + s6 * (1 - s7));
        // Blends a middle position (392, rising to 250 after hearHer) into the docked 84 as s3
        // goes from 0 to 1.
        y = (1 - s3) * (392 - 142 * s2) + 84 * s3;
    } else {
        x = 20 + 90 * (1 - s1);
        y = 112 + (372 - 222 * s2) * (1 - s3);
    }
    double dim = 0;
    // Ramps to 0.55 over 0.4 s in the user's speaking beats. That drops saturation to 0.45 and
    // opacity by up to 0.27 × 0.55 ≈ 15 %.
    if (s.beat == Beat::yourOrder) dim = 0.55 * clamp(std::max(0.0, s.age(M::yourOrder)) / 0.4);
    if (s.beat == Beat::yourAnswer) dim = 0.55 * clamp(std::max(0.0, s.age(M::yourAnswer)) / 0.4);
    const double enter = s.reduce ? clamp((p - 1.1) / 0.3) : easeOut(clamp((p - 1.1) / 0.45));
    // On mac the card fades out over 0.3 s once the consent card appears and back in over 0.4 s
    // after micDone; on phone this term stays 0.
    const double micFade = s.mac ? easeOut(clamp(s.age(M::mic) / 0.3)) * fade(clamp(s.age(M::micDone) / 0.4)) : 0;
    Placement out = at(x, y, (1 - micFade) * (1 - 0.27 * dim) * enter * fade(clamp(2 * s.age(M::hear))));
    out.saturation = 1 - dim;
    out.present = layers(s).partner;
    out.hits = out.present;
    return out;
}

Placement soundOff(const StageSnapshot& s)
{
    // Placed 14 px below the partner card's non-quiet line-0 height, or below an assumed 206 when
    // that height is unmeasured.
    Placement p = at(0, (s.mac ? 250 : 262) + s.height(partnerHeightKey(0, false)).value_or(206) + 14, 1);
    p.present = layers(s).partner && s.beat == Beat::hearHer && s.soundOff;
    return p;
}

bool partnerSlow(const StageSnapshot& s, int line)
{
    if (line != 0 || !s.has(M::l1SpeedS)) return false;
    const double speed = s.age(M::l1SpeedS);
    const double start = s.has(M::l1) ? s.age(M::l1) : -999.99;
    return speed >= 0 && speed <= start + 0.01;
}

PartnerLine partnerLineState(const StageSnapshot& s, int line, double duration)
{
    static constexpr std::array<std::pair<M, M>, 3> marks{{{M::l1, M::l1End}, {M::l2, M::l2End}, {M::l3, M::l3End}}};
    // Out-of-range lines are clamped to 0…2, so they reuse the nearest line's marks.
    const auto [startMark, endMark] = marks[size_t(std::clamp(line, 0, 2))];
    const double start = s.age(startMark);
    const double end = s.age(endMark);
    // −900 separates a set mark from the −1000 absent value.
    const bool started = start >= -900;
    const bool ended = end >= -900;
    PartnerLine out;
    out.slow = partnerSlow(s, line);
    if (started) {
        // writeOn is 0 while the start still lies ahead, and start/duration during the following
        // duration + 0.6 s. Example: duration 2 and start 1 give 0.5; the value runs past 1 for
        // the last 0.6 s. Outside that window it keeps its default. The 0.1 floor avoids dividing
        // by zero.
        if (start < 0)
            out.writeOn = 0.0;
        else if (start < duration + 0.6)
            out.writeOn = start / std::max(duration, 0.1);
    }
    const double shown = easeOut(clamp((end - 0.3) / 0.45));
    // Once ended, eases in from 0.3 s after the end over 0.45 s. Before that it is 1 if unstarted
    // or past its duration, and 0 while the line writes on.
    out.translation = ended ? shown : (!started || start > duration ? 1 : 0);
    out.note = ended ? shown : 0;
    // 0 only when the start mark is set and still more than 0.3 s ahead.
    out.wave = (!started || start > -0.3) ? 1 : 0;
    if (line == 0) {
        const bool listening = s.phase == SpeakingSession::PhaseKind::listening;
        const double since = s.age(M::l1End);
        const double p = clamp((since - 0.2) / 0.4);
        out.again = s.has(M::l1End) ? (listening ? 0.4 : 1.0) * easeOut(p) : 0;
        out.againHits = s.has(M::l1End) && !listening;
    }
    return out;
}

// Line cards and the rows under them.

double sinceLine(const StageSnapshot& s)
{
    // Age of the y mark, but only during order beats; otherwise absent.
    return s.orderBeat() ? s.age(M::y) : absent;
}

std::optional<double> lineWriteOn(double since, double duration)
{
    // Progress only while since lies in (0, duration + 0.5), for example since 1 and duration 4
    // give 0.25; nullopt outside that window.
    if (since > 0 && since < duration + 0.5) return since / std::max(0.1, duration);
    return std::nullopt;
}

Placement lineCard(const StageSnapshot& s, int index)
{
    // Index 0 is the order card (yourOrder until sheAsks); 1 is the answer card (yourAnswer until
    // coffee).
    const double t = s.age(index == 0 ? M::yourOrder : M::yourAnswer);
    const double exit = s.age(index == 0 ? M::sheAsks : M::coffee);
    const double sp = spring(t, 1.25, 0.8, s.reduce);
    const double e = moving(easeInOut(clamp(exit / 0.4)), s.reduce);
    const double enter = s.reduce ? clamp(t / 0.3) : easeOut(clamp(t / 0.4));
    const double top = lineCardTop(s, index);
    Placement p = s.mac ? at(504 + 40 * e + 90 * (1 - sp), top, enter * fade(clamp(exit / 0.4)))
                        : at(20, top - 16 * e + 60 * (1 - sp), enter * fade(clamp(exit / 0.4)));
    // Needs its phrase, a started entrance and an exit under 0.6 s old; the fade itself ends at
    // 0.4 s.
    p.present = (index == 0 ? s.hasOrderPhrase : s.hasAnswerPhrase) && t > 0 && exit < 0.6;
    p.hits = p.present;
    return p;
}

double lineCardTop(const StageSnapshot& s, int index)
{
    if (s.mac) return 84;
    // On phone the card goes 10 px below the docked partner card (top 112 plus its quiet height);
    // a height of 150 gives 272. The fallback is 372.
    if (const auto her = s.height(partnerHeightKey(index, true))) return *her + 112 + 10;
    return 372;
}

double tileRowTop(const StageSnapshot& s, int index)
{
    const QString yours = QStringLiteral("yours.") + QString::number(index);
    if (s.mac) {
        // On mac the row goes 16 px below the taller of the two cards under the 84 top, and never
        // above 330. Example: tallest 260 gives max(330, 360) = 360.
        const double tallest =
            std::max(s.height(partnerHeightKey(index, true)).value_or(0), s.height(yours).value_or(0));
        return std::max(330.0, 84 + 16 + tallest);
    }
    // On phone the row goes 10 px under the user's line card, or at 540 when that card is
    // unmeasured.
    if (const auto card = s.height(yours)) return lineCardTop(s, index) + *card + 10;
    return 540;
}

double youSaidTop(const StageSnapshot& s)
{
    const auto her = s.height(partnerHeightKey(1, false));
    // Goes 6 px under the order tile row and 14 px under the partner card's line-1 non-quiet
    // height. An unmeasured height counts as 0, so the tile row decides.
    return std::max(tileRowTop(s, 0) + 6, her ? *her + (s.mac ? 84 : 112) + 14 : 0.0);
}

double hintTop(const StageSnapshot& s)
{
    const int r = rowOf(s.beat);
    const bool tiles = (s.beat == Beat::yourOrder && s.orderWords) || (s.beat == Beat::yourAnswer && s.answerWords);
    // Drops below the tiles (72 or 48 px tall, plus 10) only when the current beat's word count is
    // known; otherwise it sits at the row top.
    return tiles ? tileRowTop(s, r) + (s.mac ? 72 : 48) + 10 : tileRowTop(s, r);
}

// Talk area.

Placement instruction(const StageSnapshot& s)
{
    // Hidden until the line is heard. After that it fades out over 0.5 s starting 0.6 s after
    // pressedOnce; while pressedOnce is unset its age keeps it fully visible.
    const double alpha = s.lineHeard ? fade(clamp(2 * (s.age(M::pressedOnce) - 0.6))) : 0;
    Placement p = at(
        0, tileRowTop(s, 0) + (s.mac ? 18 : 4) + 14 * (1 - spring(s.age(M::yEnd) - 0.1, 1.3, 0.74, s.reduce)), alpha);
    p.present = s.beat == Beat::yourOrder && !s.tilesReady;
    return p;
}

namespace {
double youSaidExit(const StageSnapshot& s)
{
    // Exit over 0.7 s after sheAsks, stepped under Reduce Motion.
    return moving(easeInOut(clamp(s.age(M::sheAsks) / 0.7)), s.reduce);
}
double youSaidRowFade(const StageSnapshot& s)
{
    return fade(clamp(s.age(M::yourAnswer) / 0.4));
}
bool orderRowPresent(const StageSnapshot& s)
{
    // Kept until yourAnswer is 0.5 s old, just past the 0.4 s row fade.
    return s.orderWords.has_value() && s.age(M::yourAnswer) < 0.5;
}
}

Placement youSaid(const StageSnapshot& s)
{
    double e = 0;
    // Fades in 0.3 s after sheAsks; e stays 0 while that mark is unset.
    if (s.has(M::sheAsks)) {
        const double t = s.age(M::sheAsks) - 0.3;
        e = s.reduce ? clamp(t / 0.3) : easeOut(clamp(t / 0.4));
    }
    Placement p = at(0, youSaidTop(s), e * youSaidRowFade(s));
    p.present = orderRowPresent(s);
    return p;
}

TilePlacement flyingTile(const StageSnapshot& s, const TileFlight& f)
{
    // Both row pointers must be set: they are dereferenced without a check.
    const OnboardingTileRow& row = *f.row;
    const OnboardingTileRow& small = *f.small;
    const auto k = qsizetype(f.k);
    // Each tile starts 0.3 s after the previous one (0.06 s under Reduce Motion); tile 2 runs at
    // f.t − 0.6.
    const double b = f.t - double(f.k) * (s.reduce ? 0.06 : 0.3);
    const double sp = spring(b, 1.45, 0.7, s.reduce);
    // QList::value gives 0 for an index without a measured width or x.
    const double width = row.widths.value(k);
    const double xk = row.xs.value(k);
    double dx = 0;
    double dy = 0;
    double g = 1;
    double q = 1;
    double flash = 0;
    double rotation = 0;
    if (!s.reduce) {
        // Tiles launch from the hold control's base line (the same base as holdTop), centred
        // horizontally on their own width.
        const double startX = (s.mac ? 500 : 196.5) - width / 2;
        const double startY = (s.mac ? 556 : 754 - std::max(s.bottomInset - 10, 0.0)) - row.height / 2;
        dx = (startX - xk) * (1 - sp);
        // An upward bump peaking mid-flight: sin(π·sp) is 1 at sp 0.5, and the clamp keeps
        // overshoot from flipping it. The 70 px height shrinks for later tiles; n 4 and k 2 give
        // 70 × 0.85 = 59.5.
        const double arc =
            std::sin(clamp(sp) * std::numbers::pi) * 70 * (1 - 0.3 * double(f.k) / double(std::max<qint64>(f.n, 1)));
        dy = (1 - sp) * (startY - f.rowY) - arc;
        g = 0.42 + 0.58 * sp;
        // A 5 % vertical squash centred at b 0.46 and a flash peaking at 0.55 when b is 0.5, both
        // narrow Gaussians around the landing.
        q = 1 - 0.05 * std::exp(-(b - 0.46) * (b - 0.46) / 0.005);
        flash = 0.55 * std::exp(-(b - 0.5) * (b - 0.5) / 0.0128);
        const double centre = double(f.n - 1) / 2;
        // Tiles fan out by −7° per index from the centre tile, easing to 0 as sp reaches 1; off
        // tiles keep a fixed 6°.
        rotation = f.off ? 6 : (double(f.k) - centre) * (1 - sp) * -7;
    }
    // As shrink goes from 0 to 1, the scale moves from 1 to small.height / row.height and shrinkX
    // moves the tile's centre onto its small-layout centre. A zero row height keeps the scale at
    // 1.
    const double z = row.height > 0 ? 1 + f.shrink * (small.height / row.height - 1) : 1;
    const double shrinkX = f.shrink * (small.xs.value(k) + small.widths.value(k) / 2 - (width / 2 + xk));
    TilePlacement p;
    p.present = true;
    p.x = xk + dx + shrinkX;
    p.y = f.rowY + dy;
    p.scaleX = z * g;
    p.scaleY = z * g * q;
    p.rotation = rotation;
    // Invisible until its own start, then a 0.12 s linear fade-in, multiplied by the row's fade.
    p.opacity = b <= 0 ? 0 : opacity(clamp(b / 0.12) * f.fade);
    p.flash = flash;
    p.off = f.off;
    p.width = width;
    p.height = row.height;
    p.fontSize = row.fontSize;
    return p;
}

namespace {
QList<TilePlacement> tiles(const StageSnapshot& s, const TileFlight& base, qint64 words)
{
    TileFlight f = base;
    // Limits the count to the measured widths, so k never indexes past the row layout.
    f.n = std::min<qint64>(words, f.row->widths.size());
    QList<TilePlacement> out;
    out.reserve(f.n);
    for (f.k = 0; f.k < f.n; ++f.k)
        out.append(flyingTile(s, f));
    return out;
}
}

QList<TilePlacement> orderTiles(const StageSnapshot& s)
{
    if (!orderRowPresent(s)) return {};
    const double exit = youSaidExit(s);
    const double top = tileRowTop(s, 0);
    TileFlight f;
    f.row = &s.orderRow;
    f.small = &s.orderSmall;
    f.t = s.age(M::tiles1);
    // As youSaid exits, the row slides from its tile top to 20 px below youSaidTop while shrinking
    // into the small layout.
    f.rowY = top + (youSaidTop(s) + 20 - top) * exit;
    f.shrink = exit;
    f.fade = youSaidRowFade(s);
    QList<TilePlacement> out = tiles(s, f, *s.orderWords);
    // During yourOrder, indices listed in offWords are recomputed with off set, which gives them
    // the fixed tilt.
    if (s.beat == Beat::yourOrder)
        for (qsizetype k = 0; k < out.size(); ++k)
            if (s.offWords.contains(k)) {
                TileFlight one = f;
                one.k = k;
                one.n = out.size();
                one.off = true;
                out[k] = flyingTile(s, one);
            }
    return out;
}

QList<TilePlacement> answerTiles(const StageSnapshot& s)
{
    // The answer row is gone once coffee is 0.5 s old, after a 0.35 s fade.
    if (!s.answerWords || s.age(M::coffee) >= 0.5) return {};
    TileFlight f;
    f.row = &s.answerRow;
    f.small = &s.answerSmall;
    f.t = s.age(M::tiles2);
    f.rowY = tileRowTop(s, 1);
    f.fade = fade(clamp(s.age(M::coffee) / 0.35));
    QList<TilePlacement> out = tiles(s, f, *s.answerWords);
    if (s.beat == Beat::yourAnswer)
        for (qsizetype k = 0; k < out.size(); ++k)
            if (s.offWords.contains(k)) {
                TileFlight one = f;
                one.k = k;
                one.n = out.size();
                one.off = true;
                out[k] = flyingTile(s, one);
            }
    return out;
}

double settle(qint64 n, bool reduce)
{
    // The time from the row's start until its last tile has landed and settled, counting at least
    // one tile.
    return OnboardingScreen::lastTile(std::max<qint64>(n, 1), reduce) + OnboardingScreen::settle(reduce);
}

Placement checkingDots(const StageSnapshot& s)
{
    // Sits under the current beat's tile row while the session is checking.
    Placement p = at(0, tileRowTop(s, rowOf(s.beat)) + (s.mac ? 32 : 20), 1);
    p.present = s.orderBeat() && s.phase == SpeakingSession::PhaseKind::checking;
    return p;
}

Placement badge(const StageSnapshot& s)
{
    const bool understood = s.outcome == SpeechOutcome::Kind::understood;
    // Shown while an order beat is understood, and for 0.4 s into sheAsks or coffee while its 0.3
    // s exit fade runs.
    const bool present = (s.orderBeat() && understood) || (s.beat == Beat::sheAsks && s.age(M::sheAsks) < 0.4)
                         || (s.beat == Beat::coffee && s.age(M::coffee) < 0.4);
    // yourOrder and sheAsks read the order row's words and tiles1; every other beat reads the
    // answer row.
    const bool order = s.beat == Beat::yourOrder || s.beat == Beat::sheAsks;
    const qint64 n = (order ? s.orderWords : s.answerWords).value_or(0);
    // The badge's timeline starts only once the last tile has settled, so tb is negative before
    // that.
    const double tb = s.age(order ? M::tiles1 : M::tiles2) - settle(n, s.reduce);
    const double sp = spring(tb, 1.6, 0.78, s.reduce);
    // −1 outside sheAsks and coffee, which leaves ex at 1.
    const double out = s.beat == Beat::sheAsks ? s.age(M::sheAsks) : s.beat == Beat::coffee ? s.age(M::coffee) : -1;
    const double in = s.reduce ? clamp(tb / 0.3) : easeOut(clamp(tb / 0.35));
    const double ex = out > 0 ? fade(clamp(out / 0.3)) : 1;
    Placement p = at(0, tileRowTop(s, rowOf(s.beat)) + (s.mac ? 72 : 48) + 14 + 10 * (1 - sp), in * ex);
    p.scaleX = p.scaleY = 0.92 + 0.08 * sp;
    p.present = present;
    // Hidden from assistive technology until the last tile has landed.
    p.hits = tb >= 0;
    return p;
}

Placement hintBlock(const StageSnapshot& s)
{
    Placement p = at(28, hintTop(s), 1);
    p.present = s.orderBeat();
    p.hits = p.present;
    return p;
}

Placement liveWave(const StageSnapshot& s)
{
    const double press = s.age(M::press);
    // Fades in over 0.25 s after press.
    const double alpha = s.reduce ? clamp(press / 0.3) : easeOut(clamp(4 * press));
    Placement p = s.mac ? at(370, 444, alpha) : at(70, 618, alpha);
    p.present = s.orderBeat() && s.phase == SpeakingSession::PhaseKind::listening;
    return p;
}

Placement talkControl(const StageSnapshot& s)
{
    const double talk = s.age(M::talk);
    const double coffee = s.age(M::coffee);
    const double sp = spring(talk, 1.25, 0.78, s.reduce);
    // Exits 170 px downward over 0.5 s, starting 0.1 s after coffee. Opacity follows only once
    // coffee is set and past, and the control is gone at 0.8 s.
    const double x = easeInOut(clamp(2 * (coffee - 0.1)));
    Placement p = at(0, 170 * (1 - sp) + 170 * moving(x, s.reduce), s.has(M::coffee) && coffee > 0 ? 1 - x : 1);
    p.present = talk > 0 && coffee < 0.8;
    p.hits = p.present;
    return p;
}

double holdSize(bool mac)
{
    return mac ? 72 : 92;
}

double holdTop(const StageSnapshot& s)
{
    // The control's top sits 80 % of its size above the base. Example: a phone inset of 34 gives
    // 754 − 24 − 73.6 = 656.4.
    const double base = s.mac ? 556 : 754 - std::max(s.bottomInset - 10, 0.0);
    return base - 0.8 * holdSize(s.mac);
}

double selfCheckTop(const StageSnapshot& s)
{
    return s.mac ? 548 : 700;
}

bool showsSelfCheck(const StageSnapshot& s)
{
    return s.saidInHead || s.noMicrophone;
}

double pulse(double clock, bool reduce)
{
    // Oscillates between 0 and 1 with a 2.6 s period; held at 0 under Reduce Motion.
    return reduce ? 0 : (std::sin(2 * std::numbers::pi * clock / 2.6) + 1) / 2;
}

HoldFace holdFace(double level, bool listening, double pulse, bool reduce, bool dimmed)
{
    HoldFace f;
    f.dimmed = dimmed;
    // While listening the rings grow with the microphone level; otherwise they breathe with the
    // pulse.
    if (listening) {
        f.outerStroke = 0.16 + 0.18 * level;
        f.outerScale = reduce ? 1.2 : 1.18 + 0.2 * level;
        f.outerOpacity = 0.75;
        f.innerWidth = 1.5 + 1.5 * level;
        f.innerStroke = 0.42 + 0.3 * level;
        f.innerScale = reduce ? 0.97 : 1.08 + 0.14 * level;
        f.innerOpacity = 0.9;
        f.discScale = 0.94;
    } else {
        f.outerStroke = 0.15;
        f.outerScale = 1.2 + 0.1 * pulse;
        f.outerOpacity = 0.25 + 0.45 * pulse;
        f.innerWidth = 1.5;
        f.innerStroke = 0.3;
        f.innerScale = 0.97 + 0.08 * pulse;
        f.innerOpacity = 0.45 + 0.5 * pulse;
        f.discScale = 1;
    }
    return f;
}

HoldFace holdFace(const StageSnapshot& s)
{
    const bool listening = s.phase == SpeakingSession::PhaseKind::listening;
    // Dimmed when tiles are ready or hold is blocked, except while checking. The level counts only
    // while listening.
    const bool dimmed = (s.tilesReady || s.holdBlocked) && s.phase != SpeakingSession::PhaseKind::checking;
    return holdFace(listening ? s.level : 0, listening, pulse(s.clock, s.reduce), s.reduce, dimmed);
}

// Coffee.

Placement counterLight(const StageSnapshot& s)
{
    const double c = s.age(M::coffee);
    // Comes in 1.4 s after coffee over 0.8 s; fully transparent when the cup has a resting place.
    const double e = easeOut(clamp((c - 1.4) / 0.8));
    const double alpha = s.reduce ? clamp((c - 1.4) / 0.3) : e;
    Placement p = at(-10, (s.mac ? 470 : 540) + 20 * (1 - moving(e, s.reduce)),
                     s.cupRest ? 0 : alpha * fade(clamp(2 * s.age(M::hear))));
    p.present = layers(s).coffee && !s.cupRest;
    return p;
}

Placement cup(const StageSnapshot& s)
{
    const double c = s.age(M::coffee);
    // The cup slides in from the right 2 s after coffee with a slight tilt; under Reduce Motion
    // both are skipped.
    const double sp = spring(c - 2, 1.0, 0.82, s.reduce);
    const double g = moving(easeInOut(clamp(s.age(M::hear) / 0.8)), s.reduce);
    double restX = s.mac ? 400 : 96.5;
    double restY = s.mac ? 300 : 410;
    double restScale = 1;
    if (s.cupRest) {
        restX = s.cupRest->saucer.x() - 100;
        // Rests relative to the saucer: 100 px left and up, and a further 78 px up scaled by the
        // rest scale.
        restY = s.cupRest->saucer.y() - 100 - 78 * s.cupRest->scale;
        restScale = s.cupRest->scale;
    }
    const double targetX = s.mac ? 400 : 96.5;
    const double targetY = s.mac ? 64 : 112;
    double x = restX + (targetX - restX) * g;
    const double y = restY + (targetY - restY) * g;
    // g carries the cup to the top target over 0.8 s after hear, shrinking it to 0.5 (mac) or 0.6
    // (phone).
    const double scale = restScale + ((s.mac ? 0.5 : 0.6) - restScale) * g;
    double rotation = 0;
    if (!s.reduce) {
        x += (s.mac ? 680 : 300) * (1 - sp);
        rotation = (s.mac ? 4 : 5) * (1 - sp);
    }
    // Switches on at 2 s, when the slide starts; under Reduce Motion it fades over 0.3 s instead.
    const double o = s.reduce ? clamp((c - 2) / 0.3) : (c > 2 ? 1 : 0);
    Placement p = at(x, y, o * fade(clamp(s.age(M::close) / 0.45)));
    p.scaleX = p.scaleY = scale;
    p.rotation = rotation;
    p.present = layers(s).coffee;
    return p;
}

double coffeeLineWidth(const StageSnapshot& s)
{
    return s.mac ? (s.cupRest ? 500 : 1000) : 337;
}

Placement coffeeLine(const StageSnapshot& s)
{
    const double c = s.age(M::coffee);
    const double base = s.mac ? (s.cupRest ? 560 : 572) : (s.cupRest ? 768 : 690);
    // Enters 4.5 s after coffee over 0.5 s.
    const double in = s.reduce ? clamp((c - 4.5) / 0.3) : easeOut(clamp(2 * (c - 4.5)));
    Placement p = at(s.mac ? (s.cupRest ? 20 : 0) : 28, base + 22 * (1 - spring(c - 4.5, 1.25, 0.8, s.reduce)),
                     in * fade(clamp(s.age(M::hear) / 0.4)));
    p.present = layers(s).coffee;
    return p;
}

// Hear yourself.

Placement hearBlock(const StageSnapshot& s)
{
    const double h = s.age(M::hear);
    const double in = s.reduce ? clamp(h / 0.3) : easeOut(clamp(2 * h));
    Placement p = at(s.mac ? 100 : 20, (s.mac ? 262 : 300) + 40 * (1 - spring(h, 1.2, 0.8, s.reduce)),
                     in * fade(clamp(s.age(M::close) / 0.4)));
    p.present = layers(s).hear;
    p.hits = p.present;
    return p;
}

Placement continueButton(const StageSnapshot& s)
{
    // Starts 1.5 s after hear.
    const double t = s.age(M::hear) - 1.5;
    const double sp = spring(t, 1.3, 0.8, s.reduce);
    Placement p =
        at(s.mac ? 360 : 24, (s.mac ? 604 : 744) + 46 * (1 - sp), buttonIn(s, t) * fade(clamp(s.age(M::close) / 0.3)));
    p.present = layers(s).hear;
    p.hits = p.present;
    return p;
}

Placement hearRow(const StageSnapshot& s, int row)
{
    // Rows are staggered 0.15 s and 0.35 s after hear.
    const double t = s.age(M::hear) - (row == 0 ? 0.15 : 0.35);
    Placement p =
        at(0, 24 * (1 - spring(t, 1.25, 0.8, s.reduce)), s.reduce ? clamp(t / 0.3) : easeOut(clamp(t / 0.45)));
    p.present = layers(s).hear;
    p.hits = p.present;
    return p;
}

Placement takesRow(const StageSnapshot& s)
{
    // Fades in 0.6 s after hear without moving.
    const double t = s.age(M::hear) - 0.6;
    Placement p = at(0, 0, s.reduce ? clamp(t / 0.3) : easeOut(clamp(t / 0.45)));
    p.present = layers(s).hear;
    p.hits = p.present;
    return p;
}

// How it continues.

Placement preview(const StageSnapshot& s)
{
    // Enters 0.7 s after close.
    const double t = s.age(M::close) - 0.7;
    Placement p = at(s.mac ? 0 : 28, (s.mac ? 140 : 236) + 26 * (1 - spring(t, 1.2, 0.8, s.reduce)),
                     s.reduce ? clamp(t / 0.3) : easeOut(clamp(2 * t)));
    p.present = layers(s).closing;
    return p;
}

Placement chip(const StageSnapshot& s, int index)
{
    // Chips start 0.8 s after close, 0.28 s apart; chip 3 starts at 1.64 s.
    const double d = s.age(M::close) - 0.8 - 0.28 * index;
    Placement p = at(0, 22 * (1 - spring(d, 1.4, 0.78, s.reduce)), s.reduce ? clamp(d / 0.3) : easeOut(clamp(d / 0.4)));
    p.present = layers(s).closing;
    return p;
}

Placement startButton(const StageSnapshot& s)
{
    // Starts 1.9 s after close.
    const double t = s.age(M::close) - 1.9;
    Placement p = at(s.mac ? 360 : 24, (s.mac ? 604 : 744) + 46 * (1 - spring(t, 1.3, 0.8, s.reduce)), buttonIn(s, t));
    p.present = layers(s).closing;
    p.hits = p.present;
    return p;
}

// Consent card.

ConsentLayout consent(const StageSnapshot& s)
{
    const double m = s.age(M::mic);
    const double d = s.age(M::micDone);
    const double sp = spring(m, 1.2, 0.82, s.reduce);
    const double e = easeInOut(clamp(d / 0.45));
    const double moved = moving(e, s.reduce);
    // The compact phone layout tightens paddings when the stage is scaled below 0.9.
    const bool compact = !s.mac && s.stageScale < 0.9;
    ConsentLayout c;
    if (s.mac) {
        // On mac the card drops 40 px into place while fading in over 0.2 s, then rises 28 px and
        // fades on micDone.
        c.card = at(290, 150 - 40 * (1 - sp) - 28 * moved, (1 - moved) * clamp(m / 0.2));
        c.card.scaleX = c.card.scaleY = 0.96 + 0.04 * sp - 0.02 * moved;
    } else {
        // On phone the sheet slides 620 px up from below and back down after micDone, at full
        // opacity.
        c.card = at(0, 620 * (1 - sp) + 620 * moved, 1);
        c.padTop = compact ? 18 : 30;
        c.padSide = 26;
        c.padBottom = compact ? 14 : 22;
        c.promiseTop = compact ? 14 : 20;
        c.detailTop = compact ? 10 : 14;
        c.acceptTop = compact ? 18 : 26;
    }
    // Under Reduce Motion the position steps, so opacity becomes a 0.3 s fade-in and an eased
    // fade-out.
    if (s.reduce) c.card.opacity = opacity((1 - e) * clamp(m / 0.3));
    c.card.present = layers(s).consent;
    c.card.hits = c.card.present;
    return c;
}

Placement skip(const StageSnapshot& s)
{
    const double p = s.age(M::promise);
    double f = 0;
    // Fades in 0.4 s after promise; f stays 0 while promise is unset.
    if (s.has(M::promise)) f = s.reduce ? clamp((p - 0.4) / 0.3) : easeOut(clamp((p - 0.4) / 0.6));
    Placement out = at(291, 50, f * fade(clamp(s.age(M::close) / 0.4)));
    out.present = layers(s).skip;
    out.hits = out.present;
    return out;
}

StageFrame frame(const StageSnapshot& s)
{
    StageFrame f;
    f.layers = layers(s);
    // Placements of inactive layers keep their defaults; the elements after these blocks are
    // computed every frame and set present themselves.
    if (f.layers.title) {
        f.wordmark = wordmark(s);
        f.tagline = tagline(s);
        f.begin = begin(s);
    }
    if (f.layers.promise) f.promise = promise(s);
    f.partnerLine = partnerLine(s.beat);
    f.partnerQuiet = partnerQuiet(s.beat);
    f.partnerGrown = s.age(M::hearHer) > 0.1;
    if (f.layers.partner) {
        f.partnerCard = partnerCard(s);
        f.soundOff = soundOff(s);
    }
    f.lineCards = {lineCard(s, 0), lineCard(s, 1)};
    f.instruction = instruction(s);
    f.youSaid = youSaid(s);
    f.orderTiles = orderTiles(s);
    f.answerTiles = answerTiles(s);
    f.dots = checkingDots(s);
    f.badge = badge(s);
    f.hint = hintBlock(s);
    f.liveWave = liveWave(s);
    f.talk = talkControl(s);
    f.holdTop = holdTop(s);
    f.selfCheckTop = selfCheckTop(s);
    // The hold face is worked out only while the talk control shows.
    if (f.talk.present) f.face = holdFace(s);
    if (f.layers.coffee) {
        f.counter = counterLight(s);
        f.cup = cup(s);
        f.coffeeLine = coffeeLine(s);
    }
    if (f.layers.hear) {
        f.hearBlock = hearBlock(s);
        f.continueButton = continueButton(s);
        f.hearRows = {hearRow(s, 0), hearRow(s, 1)};
        f.takesRow = takesRow(s);
    }
    if (f.layers.closing) {
        f.preview = preview(s);
        f.startButton = startButton(s);
        for (int i = 0; i < 4; ++i)
            f.chips[size_t(i)] = chip(s, i);
    }
    f.consent = consent(s);
    f.skip = skip(s);
    return f;
}

}

namespace StageTexts {

QString instruction(bool noMicrophone, bool saidInHead, bool mac)
{
    // No microphone takes priority over said-in-head, which takes priority over the default hold
    // instruction.
    if (noMicrophone)
        return mac ? QStringLiteral("This computer has no microphone. Say it in your head.")
                   : QStringLiteral("No microphone was found. Say it in your head.");
    if (saidInHead) return QStringLiteral("Say it in your head, then reveal.");
    return mac ? QStringLiteral("Hold Space, and order a hot coffee.")
               : QStringLiteral("Hold, and order a hot coffee.");
}

QString instructionSub(bool noMicrophone, bool saidInHead, bool mac)
{
    if (noMicrophone || saidInHead) return QStringLiteral("Listen to the line first.");
    return mac ? QStringLiteral("Listen, then hold space and say it.")
               : QStringLiteral("Listen, then hold and say it.");
}

QString hint(const QString& note, const QString& hint, std::optional<SpeechOutcome::Kind> outcome,
             const QString& partnerName)
{
    // Priority: explicit note, then hint, then the outcome message; otherwise an empty string.
    if (!note.isEmpty()) return note;
    if (!hint.isEmpty()) return hint;
    if (outcome == SpeechOutcome::Kind::close)
        return QStringLiteral("Almost. Listen to ") + partnerName + QStringLiteral(", then try again.");
    if (outcome == SpeechOutcome::Kind::notQuite)
        return QStringLiteral("Not quite. Listen to ") + partnerName + QStringLiteral(", then try again.");
    return {};
}

QString holdLabel(bool listening, bool tilesReady, bool holdBlocked)
{
    // Listening outranks tiles ready, which hides the label, and tiles ready outranks blocked.
    if (listening) return QStringLiteral("Listening");
    if (tilesReady) return {};
    if (holdBlocked) return QStringLiteral("Listen first");
    return QStringLiteral("Hold to talk");
}

QString soundOff(const QString& partnerName)
{
    return QStringLiteral("Turn your sound up to hear ") + partnerName + QStringLiteral(".");
}

QString hearTitle(bool hasTakes)
{
    return hasTakes ? QStringLiteral("You, speaking Japanese.") : QStringLiteral("Your first Japanese.");
}

QString takes(bool kept)
{
    return kept ? QStringLiteral("Kept in Review, as Your first words.")
                : QStringLiteral("Your takes are deleted when you finish.");
}

QString keepLabel(bool kept)
{
    return kept ? QStringLiteral("Kept") : QStringLiteral("Keep");
}

QString keepHint(bool kept)
{
    return kept ? QStringLiteral("Removes them from Review") : QStringLiteral("Keeps your two takes in Review");
}

QString shareHint(const QString& partnerName)
{
    return QStringLiteral("Shares your two takes, each followed by ") + partnerName;
}

QString partnerNote(OnboardingFlow::Beat beat, int line)
{
    // Only two beat and line pairs carry a note; every other pair gets an empty string.
    if (beat == OnboardingFlow::Beat::hearHer && line == 0)
        return QStringLiteral("Staff say this to everyone. You don\u2019t say it back.");
    if (beat == OnboardingFlow::Beat::sheAsks && line == 1)
        return QStringLiteral("Polite staff Japanese. You can answer simply.");
    return {};
}

}
