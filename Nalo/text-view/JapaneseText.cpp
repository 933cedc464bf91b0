/*
 * A Qt Quick item that draws Japanese words with ruby readings, highlight marks and an optional
 * romaji line, all as child items built from small inline QML components. Setters store an input
 * and then either mark the layout dirty, mark only the placement dirty, or just request a polish
 * for restyling. updatePolish runs layOut, which reads the view environment and rebuilds children
 * from JapaneseTextLayout when the layout is dirty. It then refreshes the romaji text and
 * re-places children when placement is dirty, and restyles them on every pass. When a layout probe
 * or reveal frame store is present, the frame watcher calls report, which publishes the children's
 * scene frames.
 */
#include "JapaneseText.h"

#include "Fonts.h"
#include "ItemFrameWatcher.h"
#include "LayoutProbe.h"
#include "Logging.h"
#include "RevealFrameStore.h"
#include "Theme.h"
#include "ViewEnvironment.h"

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QUuid>

#include <algorithm>
#include <cmath>

using JapaneseTextLayout::Placement;
using JapaneseTextLayout::WordState;

namespace {

// Base and reading texts are Text items set in the pinned Japanese face; they scale
// from their top-left corner, so their box is placed by its top-left point.
const QByteArray glyphSource = R"(import QtQuick
Text {
    textFormat: Text.PlainText
    wrapMode: Text.NoWrap
    maximumLineCount: 1
    horizontalAlignment: Text.AlignHCenter
    transformOrigin: Item.TopLeft
    Accessible.ignored: true
}
)";

// Marks are bare rectangles: rebuild gives each one the accent colour when it is made, and place
// sets its frame.
const QByteArray markSource = R"(import QtQuick
Rectangle { Accessible.ignored: true }
)";

// Unlike the single-line glyph texts, the romaji line is styled text that wraps to whatever width
// place gives it.
const QByteArray romajiSource = R"(import QtQuick
Text {
    textFormat: Text.StyledText
    wrapMode: Text.WordWrap
    Accessible.ignored: true
}
)";

// Both animations of a fade use this curve, so colour and opacity move together.
QEasingCurve easeOut()
{
    // The cubic curve (0, 0, 0.58, 1).
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

// The result is rich text in which each digit listed by digitKerns sits in a letter-spacing span;
// everything else is escaped. The Text is drawn at the plan's pixel size and then scaled, so the
// kern is divided by that scale: a 2-point kern at scale 0.5 becomes 4px before scaling.
QString kernedRichText(const QString& text, const MeasureFont& font, qreal fontScale)
{
    const QList<CharacterKern> kerns = JapaneseMetrics::digitKerns(text, font, MeasureCache::shared().measurer());
    QString html;
    qsizetype at = 0;
    // Kerns must come in ascending, non-overlapping order: each pass copies the gap before a kern
    // and then the kerned characters.
    for (const CharacterKern& kern : kerns) {
        html += text.mid(at, kern.start - at).toHtmlEscaped();
        html += QStringLiteral("<span style=\"letter-spacing:%1px\">").arg(kern.kern / fontScale)
                + text.mid(kern.start, kern.length).toHtmlEscaped() + QStringLiteral("</span>");
        at = kern.start + kern.length;
    }
    // This is the tail after the last kern; with no kerns it is the whole text.
    html += text.mid(at).toHtmlEscaped();
    return QStringLiteral("<nobr>") + html + QStringLiteral("</nobr>");
}

}

// m_romajiKey is a fresh UUID per item, so one item's romaji lines in the reveal store never share
// a key with another's. The watcher is handed report as its callback.
JapaneseText::JapaneseText(QQuickItem* parent)
    : QQuickItem(parent),
      m_color(Theme::ink()),
      m_quietInk(Theme::softInk()),
      m_romajiKey(QUuid::createUuid().toString(QUuid::WithoutBraces)),
      m_watcher(new ItemFrameWatcher([this] { report(); }, this))
{
    // The item draws nothing itself; all of its ink comes from child items.
    setFlag(ItemHasContents, false);
    m_environment = ViewEnvironment::of(this);
    // A change only sets the flag and polishes; readEnvironment compares the actual values on the
    // next pass.
    connect(m_environment, &ViewEnvironment::changed, this, [this] {
        m_environmentDirty = true;
        polish();
    });
}

JapaneseText::~JapaneseText()
{
    // Removes this item's rows and romaji lines from the reveal store so they do not outlive it.
    clearRegistrations();
}

// --- Inputs -------------------------------------------------------------------------

void JapaneseText::setWords(const QList<MarkupWord>& words)
{
    // An equal value returns early, with no signal and no relayout; every setter below follows
    // this pattern.
    if (m_words == words) return;
    m_words = words;
    emit wordsChanged();
    invalidateLayout();
}

void JapaneseText::setRomaji(const std::optional<RomajiLine>& romaji)
{
    if (m_romaji == romaji) return;
    m_romaji = romaji;
    emit romajiChanged();
    invalidateLayout();
}

QVariant JapaneseText::romajiValue() const
{
    return m_romaji ? QVariant::fromValue(*m_romaji) : QVariant();
}

void JapaneseText::setRomajiValue(const QVariant& value)
{
    // Only a value whose meta type is exactly RomajiLine is accepted; any other value clears the
    // romaji.
    if (value.canConvert<RomajiLine>() && value.metaType() == QMetaType::fromType<RomajiLine>())
        setRomaji(value.value<RomajiLine>());
    else
        setRomaji(std::nullopt);
}

void JapaneseText::setSize(qreal size)
{
    if (m_size == size) return;
    m_size = size;
    emit sizeChanged();
    invalidateLayout();
}

void JapaneseText::setWeight(qreal weight)
{
    if (m_weight == weight) return;
    m_weight = weight;
    emit weightChanged();
    invalidateLayout();
}

// Colour only restyles: invalidate sets no dirty flag, and styleChildren notices the new colour
// because it differs from each child's ink.
void JapaneseText::setColor(const QColor& color)
{
    if (m_color == color) return;
    m_color = color;
    emit colorChanged();
    invalidate();
}

void JapaneseText::setAlignment(Qt::Alignment alignment)
{
    if (m_alignment == alignment) return;
    m_alignment = alignment;
    emit alignmentChanged();
    invalidateLayout();
}

// A QSet has no order, so the list is sorted to give QML a stable result; each qint64 is narrowed
// to int.
QList<int> JapaneseText::marks() const
{
    QList<int> out;
    for (qint64 mark : m_marks)
        out.append(int(mark));
    std::sort(out.begin(), out.end());
    return out;
}

void JapaneseText::setMarks(const QList<int>& marks)
{
    // Duplicates in the list collapse into one entry.
    QSet<qint64> set;
    for (int mark : marks)
        set.insert(mark);
    setMarkSet(set);
}

void JapaneseText::setMarkSet(const QSet<qint64>& marks)
{
    if (m_marks == marks) return;
    m_marks = marks;
    emit marksChanged();
    invalidateLayout();
}

// Write-on progress only changes which words are hidden or current, so it restyles without
// relaying out.
void JapaneseText::setWriteOn(const std::optional<WriteOn>& writeOn)
{
    if (m_writeOn == writeOn) return;
    m_writeOn = writeOn;
    emit writeOnChanged();
    invalidate();
}

QVariant JapaneseText::writeOnValue() const
{
    return m_writeOn ? QVariant(m_writeOn->progress) : QVariant();
}

void JapaneseText::setWriteOnValue(const QVariant& value)
{
    bool ok = false;
    // A null value yields 0 but leaves ok false, so null, non-numeric and NaN values all clear the
    // write-on.
    const double progress = value.isNull() ? 0 : value.toDouble(&ok);
    if (ok && !std::isnan(progress))
        setWriteOn(WriteOn{progress});
    else
        setWriteOn(std::nullopt);
}

void JapaneseText::setBalanced(bool balanced)
{
    if (m_balanced == balanced) return;
    m_balanced = balanced;
    emit balancedChanged();
    invalidateLayout();
}

void JapaneseText::setProbe(const QString& probe)
{
    if (m_probe == probe) return;
    m_probe = probe;
    emit probeChanged();
    // The reporters are reset so the next report starts fresh under the new name; m_reportDue
    // makes layOut point the watcher at this item again.
    m_selfReporter.reset();
    m_readingReporters.clear();
    m_romajiReporter.reset();
    m_reportDue = true;
    invalidate();
}

void JapaneseText::setJoinsParticles(bool joinsParticles)
{
    if (m_joinsParticles == joinsParticles) return;
    m_joinsParticles = joinsParticles;
    emit joinsParticlesChanged();
    invalidateLayout();
}

// Romaji marks only change how the romaji text is styled, so no relayout is needed.
void JapaneseText::setRomajiMarks(const std::optional<QSet<qint64>>& marks)
{
    if (m_romajiMarks == marks) return;
    m_romajiMarks = marks;
    emit romajiMarksChanged();
    invalidate();
}

// When unset, this returns an invalid QVariant, which differs from an empty list: unset falls back
// to the main marks.
QVariant JapaneseText::romajiMarksValue() const
{
    if (!m_romajiMarks) return {};
    QVariantList list;
    for (qint64 mark : *m_romajiMarks)
        list.append(mark);
    return list;
}

void JapaneseText::setRomajiMarksValue(const QVariant& value)
{
    // Null or invalid clears the override so the main marks apply; an empty list gives an empty
    // set that marks nothing.
    if (!value.isValid() || value.isNull()) {
        setRomajiMarks(std::nullopt);
        return;
    }
    QSet<qint64> marks;
    for (const QVariant& mark : value.toList())
        marks.insert(mark.toLongLong());
    setRomajiMarks(marks);
}

// --- Layout --------------------------------------------------------------------------

void JapaneseText::invalidate()
{
    // Restyle only: neither dirty flag is set, so layOut skips both rebuild and place.
    polish();
}

void JapaneseText::invalidatePlacement()
{
    // Keeps the runs but breaks the lines again and re-places every child.
    m_placementDirty = true;
    polish();
}

void JapaneseText::invalidateLayout()
{
    m_layoutDirty = true;
    polish();
}

void JapaneseText::componentComplete()
{
    QQuickItem::componentComplete();
    // Lays out at once so implicit size and baseline exist before the first polish.
    forceLayout();
}

void JapaneseText::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Only a change of width re-places; a change of height alone leaves the children where they
    // are.
    if (newGeometry.width() != oldGeometry.width()) invalidatePlacement();
}

void JapaneseText::updatePolish()
{
    layOut();
}

void JapaneseText::forceLayout()
{
    layOut();
}

HorizontalAlignment JapaneseText::horizontalAlignment() const
{
    // Centre is tested first, so a value carrying both centre and right counts as centred; left,
    // justify or no horizontal flag gives leading.
    if (m_alignment & Qt::AlignHCenter) return HorizontalAlignment::center;
    if (m_alignment & Qt::AlignRight) return HorizontalAlignment::trailing;
    return HorizontalAlignment::leading;
}

bool JapaneseText::hasEffectiveRomaji() const
{
    // Romaji needs all three: the environment allows it, a line is set, and that line has words.
    return m_showRomaji && m_romaji && !m_romaji->words.isEmpty();
}

QSet<qint64> JapaneseText::effectiveRomajiMarks() const
{
    // With no romaji marks of its own, the romaji line highlights the same words as the Japanese
    // text.
    return m_romajiMarks ? *m_romajiMarks : m_marks;
}

std::optional<QList<WordState>> JapaneseText::wordStates() const
{
    // Word states exist only during a write-on; nullopt means every word draws plainly.
    if (!m_writeOn) return std::nullopt;
    return JapaneseTextLayout::wordStates(m_spans, m_writeOn->progress);
}

void JapaneseText::readEnvironment()
{
    // Reading walks up the tree; the write-on lays out on every frame, so it is done
    // only when something above changed.
    if (!m_environmentDirty) return;
    m_environmentDirty = false;
    m_reportDue = true;
    const bool showRomaji = m_environment->showRomaji();
    const qreal rubyMargin = m_environment->rubyMargin();
    const qreal textScale = m_environment->textScale();
    // Only these three values change the runs. Quiet ink is applied in updateRomajiText, and the
    // stage and draw scales are used only in report.
    if (showRomaji != m_showRomaji || rubyMargin != m_rubyMargin || textScale != m_textScale) m_layoutDirty = true;
    m_showRomaji = showRomaji;
    m_rubyMargin = rubyMargin;
    m_textScale = textScale;
    m_quietInk = m_environment->quietInk();
    m_stageScale = m_environment->stageScale();
    m_drawScale = m_environment->drawScale();
    LayoutProbe* probe = m_environment->layoutProbe();
    if (probe != m_layoutProbe) {
        m_layoutProbe = probe;
        m_selfReporter.reset();
        m_readingReporters.clear();
        m_romajiReporter.reset();
    }
    RevealFrameStore* store = m_environment->revealFrameStore();
    // Registrations are removed from the old store before the new one is adopted.
    if (store != m_store) {
        clearRegistrations();
        m_store = store;
    }
}

// Components are children of the engine, found by object name, so every JapaneseText on an engine
// shares one per kind. Any kind other than mark or romaji uses the glyph source. An error is only
// logged; makeItem then sees a component that is not ready and returns null.
QQmlComponent* JapaneseText::component(const QByteArray& kind)
{
    QQmlEngine* engine = qmlEngine(this);
    if (!engine) return nullptr;
    // One compiled component per kind and engine, kept by the engine.
    const QString name = QStringLiteral("nalo.japaneseText.") + QString::fromLatin1(kind);
    if (auto* found = engine->findChild<QQmlComponent*>(name, Qt::FindDirectChildrenOnly)) return found;
    auto* made = new QQmlComponent(engine, engine);
    made->setObjectName(name);
    const QByteArray& source = kind == "mark" ? markSource : kind == "romaji" ? romajiSource : glyphSource;
    made->setData(source, QUrl(QStringLiteral("qrc:/nalo/JapaneseText/") + QString::fromLatin1(kind) + u".qml"));
    if (made->isError()) qCWarning(lcTextView) << made->errorString();
    return made;
}

QQuickItem* JapaneseText::makeItem(const QByteArray& kind)
{
    QQmlComponent* made = component(kind);
    if (!made || !made->isReady()) return nullptr;
    // beginCreate and completeCreate let the parent be set before the item finishes creating. The
    // context is this item's QML context, or the engine root context when it has none.
    QObject* object = made->beginCreate(qmlContext(this) ? qmlContext(this) : made->engine()->rootContext());
    auto* item = qobject_cast<QQuickItem*>(object);
    // An object that is not an item is deleted, and the caller gets null.
    if (!item) {
        delete object;
        return nullptr;
    }
    item->setParentItem(this);
    // setParentItem puts the child in the visual tree; setParent makes it a QObject child, so it
    // is deleted along with this item.
    item->setParent(this);
    made->completeCreate();
    return item;
}

void JapaneseText::setChildFont(Child& child, qreal points, FontWeight weight, qreal runScale, bool kern)
{
    // Fonts::plan gives a pixel size and a scale; the Text is set at that pixel size and scaled by
    // plan scale × run scale.
    const Fonts::Plan plan = Fonts::plan(points);
    // Font and text are rewritten only when the pixel size changes. Because rebuild zeroes
    // pixelSize, new box text is always applied after a rebuild.
    const bool refont = child.pixelSize != plan.pixelSize;
    child.pixelSize = plan.pixelSize;
    child.scale = plan.scale * runScale;
    QQuickItem* item = child.item;
    if (!item) return;
    if (refont) {
        item->setProperty("font", Fonts::japanese(plan.pixelSize, weight));
        if (kern) {
            // Rich text is needed for the letter-spacing spans of the kerned digits.
            item->setProperty("textFormat", int(2));  // Text.RichText
            item->setProperty("text", kernedRichText(child.box.text, MeasureFont{points, weight}, plan.scale));
        } else {
            item->setProperty("textFormat", int(0));  // Text.PlainText
            item->setProperty("text", child.box.text);
        }
    }
    // A negative scale is clamped to 0, and a zero scale hides the item.
    item->setScale(std::max<qreal>(child.scale, 0));
    item->setVisible(child.scale > 0);
}

void JapaneseText::rebuild()
{
    // Children and their row keys may change below, so every row is withdrawn first; report
    // registers them again.
    clearRegistrations();
    m_points = pointsFor(m_size, m_textScale);
    // Centred text is always balanced. The ruby margin is reduced by 6 and never goes below 0.
    m_layout = JapaneseTextLayout::layout(
        m_words, horizontalAlignment(), m_marks, m_balanced || horizontalAlignment() == HorizontalAlignment::center,
        hasEffectiveRomaji(), m_joinsParticles, m_points, m_weight, std::max<qreal>(m_rubyMargin - 6, 0));
    m_layout.lines.gauge = true;
    m_spans = JapaneseTextLayout::wordSpans(m_words);

    // Reuse the children made before, make what is missing, drop the rest.
    auto refill = [this](QList<Child>& children, const QList<std::pair<qint64, JapaneseRunGeometry::Box>>& boxes) {
        while (children.size() > boxes.size()) {
            if (QQuickItem* item = children.last().item) delete item;
            children.removeLast();
        }
        while (children.size() < boxes.size()) {
            Child child;
            // makeItem may return null; the child is still kept, and every later use checks its
            // item.
            child.item = makeItem("glyph");
            child.rowKey = QUuid::createUuid().toString(QUuid::WithoutBraces);
            children.append(child);
        }
        for (qsizetype i = 0; i < boxes.size(); ++i) {
            Child& child = children[i];
            child.run = boxes[i].first;
            child.box = boxes[i].second;
            child.pixelSize = 0;
            child.shown.reset();
            child.styled = false;
        }
    };
    QList<std::pair<qint64, JapaneseRunGeometry::Box>> bases;
    QList<std::pair<qint64, JapaneseRunGeometry::Box>> readings;
    // Boxes are flattened in run order, bases and readings separately; the run index travels with
    // each box for its scale and word state.
    for (qsizetype r = 0; r < m_layout.geometry.size(); ++r) {
        for (const JapaneseRunGeometry::Box& box : m_layout.geometry[r].bases)
            bases.append({r, box});
        for (const JapaneseRunGeometry::Box& box : m_layout.geometry[r].readings)
            readings.append({r, box});
    }
    refill(m_bases, bases);
    refill(m_readings, readings);

    // Exactly one mark item is kept per marked entry of the lines.
    const qsizetype marked = m_layout.lines.marked.size();
    while (m_marksItems.size() > marked) {
        delete m_marksItems.last().data();
        m_marksItems.removeLast();
    }
    while (m_marksItems.size() < marked) {
        QQuickItem* mark = makeItem("mark");
        if (mark) mark->setProperty("color", Theme::accent());
        m_marksItems.append(mark);
    }

    // The romaji item is created or deleted to follow hasEffectiveRomaji.
    if (hasEffectiveRomaji()) {
        if (!m_romajiItem) m_romajiItem = makeItem("romaji");
    } else if (m_romajiItem) {
        delete m_romajiItem.data();
        m_romajiItem = nullptr;
    }
    if (m_romajiItem) {
        const QFont font = Fonts::latin(int(romajiSizeFor(m_points)), FontWeight::regular);
        m_romajiItem->setProperty("font", font);
        const QFontMetricsF metrics(font);
        // This single line height is later handed to the reveal store with the romaji frame.
        m_romajiLineHeight = metrics.ascent() + metrics.descent() + metrics.leading();
    }
    // Clearing the cached text makes updateRomajiText write its text to a freshly made item.
    m_romajiStyled.clear();
    m_layoutDirty = false;
}

void JapaneseText::fade(QQuickItem* item, const QColor& color, qreal opacity, bool animate)
{
    if (!item) return;
    // A fade lives as a child of its text until it ends; a new state stops the one running.
    for (QAbstractAnimation* running : item->findChildren<QAbstractAnimation*>(Qt::FindDirectChildrenOnly))
        running->stop();
    if (!animate) {
        item->setProperty("color", color);
        item->setOpacity(opacity);
        return;
    }
    auto* group = new QParallelAnimationGroup(item);
    auto* ink = new QPropertyAnimation(item, "color", group);
    ink->setEndValue(color);
    ink->setDuration(200);
    ink->setEasingCurve(easeOut());
    auto* shade = new QPropertyAnimation(item, "opacity", group);
    shade->setEndValue(opacity);
    shade->setDuration(200);
    shade->setEasingCurve(easeOut());
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void JapaneseText::styleChildren(bool animate)
{
    const std::optional<QList<WordState>> states = wordStates();
    m_runStates.clear();
    for (const JapaneseRun& run : std::as_const(m_layout.runs)) {
        std::optional<WordState> state;
        // A run takes the state of its first word; a run with no words, or whose first index lies
        // past the states, gets none.
        if (states && !run.words.isEmpty() && run.words.first() < states->size()) state = states->at(run.words.first());
        m_runStates.append(state);
    }
    auto apply = [&](Child& child) {
        const std::optional<WordState> state = child.run < m_runStates.size() ? m_runStates[child.run] : std::nullopt;
        // A current word is accent-coloured and a hidden one fully transparent; any other state,
        // or no write-on, gives the text colour at full opacity.
        const QColor color = state == WordState::current ? Theme::accent() : m_color;
        const qreal opacity = state == WordState::hidden ? 0 : 1;
        // Skips unchanged children, which keeps the per-frame write-on cheap and lets running
        // fades finish.
        if (child.styled && child.shown == state && child.ink == color) return;
        // A change of state fades; a first showing or a new colour of the text is set at once.
        fade(child.item, color, opacity, animate && child.styled && child.shown != state);
        child.shown = state;
        child.ink = color;
        child.styled = true;
    };
    for (Child& child : m_bases)
        apply(child);
    for (Child& child : m_readings)
        apply(child);
}

void JapaneseText::updateRomajiText()
{
    if (!m_romajiItem || !m_romaji) return;
    // The text is written only when it changes, while colour and alignment are set on every pass.
    const QString styled =
        styledText(romajiText(m_romaji->words, m_romaji->text, effectiveRomajiMarks(), wordStates()));
    if (styled != m_romajiStyled) {
        m_romajiStyled = styled;
        m_romajiItem->setProperty("text", styled);
    }
    m_romajiItem->setProperty("color", m_quietInk);
    const HorizontalAlignment alignment = horizontalAlignment();
    m_romajiItem->setProperty("horizontalAlignment", alignment == HorizontalAlignment::center ? int(Qt::AlignHCenter)
                                                     : alignment == HorizontalAlignment::trailing ? int(Qt::AlignRight)
                                                                                                  : int(Qt::AlignLeft));
}

void JapaneseText::layOut()
{
    // Order matters: environment first, since it can dirty the layout, then rebuild, then romaji
    // text, because placing measures the romaji item, then place, then style.
    readEnvironment();
    if (m_layoutDirty) {
        rebuild();
        updateAccessibility();
        m_placementDirty = true;
    }
    // The romaji text goes first: its size takes part in placing.
    updateRomajiText();
    if (m_placementDirty) {
        m_placementDirty = false;
        place();
    }
    // Fading is always allowed here, but children just reset by rebuild are unstyled, so they are
    // set at once.
    styleChildren(true);
    // Frames are reported again only when something moved or the listeners changed:
    // the write-on restyles the same pieces on every frame without moving them.
    if (m_layoutProbe || m_store) {
        // The watcher is aimed at this item when a report is due or it is watching something else,
        // and released when neither listener exists.
        if (m_reportDue || m_watcher->item() != this) m_watcher->watch(this);
    } else if (m_watcher->item()) {
        m_watcher->watch(nullptr);
    }
    m_reportDue = false;
}

void JapaneseText::place()
{
    m_reportDue = true;
    const JapaneseLines& lines = m_layout.lines;
    JapaneseLines::RomajiSize romajiSize;
    if (m_romajiItem) {
        // With a proposed width, this sets the romaji width and returns the narrower of content
        // width and proposal, plus the height wrapped at it. Without one, it resets the width to
        // get the natural size.
        romajiSize = [this](std::optional<qreal> proposed) {
            QQuickItem* romaji = m_romajiItem;
            if (proposed) {
                romaji->setWidth(*proposed);
                return QSizeF(std::min(romaji->property("contentWidth").toReal(), *proposed), romaji->implicitHeight());
            }
            romaji->resetWidth();
            return QSizeF(romaji->implicitWidth(), romaji->implicitHeight());
        };
    }

    // The widest line at an unlimited width is the view's own width; the lines are
    // broken for the width it is given, or that one. Qt hands an item its implicit
    // width back as an explicit one, so lines are broken with a thousandth of a point
    // to spare, lest rounding break a line that exactly fits.
    const qreal natural = lines.sizeThatFits(std::nullopt, m_cache, romajiSize).width();
    const qreal w = widthValid() ? width() : natural;
    // For example, a natural width of 120.4 breaks at 120.401.
    const qreal breakWidth = w + 0.001;
    m_placements = lines.placements(breakWidth);

    // Fonts follow each run's scale; the base texts then decide the text height.
    const FontWeight baseWeight = fontWeight(m_weight);
    auto runScale = [this](const Child& child) {
        // A run with no placement counts as scale 1.
        return child.run < m_placements.size() ? m_placements[child.run].scale : 1.0;
    };
    for (Child& child : m_bases)
        setChildFont(child, m_points, baseWeight, runScale(child), child.box.kern);
    for (Child& child : m_readings)
        setChildFont(child, child.box.size.value_or(m_layout.metrics.rubySize), FontWeight::medium, runScale(child),
                     false);
    QList<QSizeF> sizes;
    for (const Child& child : std::as_const(m_bases))
        sizes.append(child.item
                         ? QSizeF(child.item->implicitWidth() * child.scale, child.item->implicitHeight() * child.scale)
                         : QSizeF());
    m_cache = lines.makeCache(sizes);

    const QSizeF fitted = lines.sizeThatFits(breakWidth, m_cache, romajiSize);
    // Implicit width stays the natural width; only the height follows the given width.
    setImplicitSize(natural, fitted.height());

    const QRectF bounds(0, 0, w, height());
    const JapaneseLines::Slots spots = lines.place(bounds, breakWidth, m_cache);
    // Slots give a horizontal centre. The width is set in unscaled units because the item scales
    // from its top-left: a 30-point slot at scale 0.5 gets width 60 and draws 30 wide. A
    // bottom-centre anchor puts the slot's y at the item's bottom.
    auto placeGlyph = [](Child& child, const JapaneseLines::Slot& slot) {
        QQuickItem* item = child.item;
        if (!item) return;
        // A zero scale is treated as 1 to avoid dividing by zero; such an item is already hidden.
        const qreal s = child.scale > 0 ? child.scale : 1;
        const qreal offered = slot.width.value_or(item->implicitWidth() * s);
        item->setWidth(offered / s);
        const qreal height = item->implicitHeight() * s;
        const qreal y =
            slot.anchor == JapaneseLines::Slot::Anchor::bottomCentre ? slot.point.y() - height : slot.point.y();
        item->setPosition(QPointF(slot.point.x() - offered / 2, y));
    };
    // Each loop stops at the shorter of the children and the slots.
    for (qsizetype i = 0; i < m_bases.size() && i < spots.bases.size(); ++i)
        placeGlyph(m_bases[i], spots.bases[i]);
    for (qsizetype i = 0; i < m_readings.size() && i < spots.readings.size(); ++i)
        placeGlyph(m_readings[i], spots.readings[i]);
    for (qsizetype i = 0; i < m_marksItems.size() && i < spots.marks.size(); ++i) {
        if (QQuickItem* mark = m_marksItems[i]) {
            mark->setPosition(spots.marks[i].point);
            mark->setSize(QSizeF(spots.marks[i].width.value_or(0), spots.marks[i].height.value_or(0)));
        }
    }
    placeRomaji(bounds, spots);

    // Baselines come from the tallest base text.
    qreal referenceBaseline = 0;
    if (m_cache.reference && *m_cache.reference < m_bases.size()) {
        const Child& reference = m_bases[*m_cache.reference];
        // The baseline offset is scaled like the item itself.
        if (reference.item) referenceBaseline = reference.item->baselineOffset() * reference.scale;
    }
    const qreal first = lines.firstBaseline(m_cache, referenceBaseline).value_or(0);
    const qreal last = lines.lastBaseline(m_cache, referenceBaseline, breakWidth).value_or(0);
    const bool moved = first != m_firstBaseline || last != m_lastBaseline;
    m_firstBaseline = first;
    m_lastBaseline = last;
    setBaselineOffset(first);
    // layoutChanged is emitted only when either baseline actually moves.
    if (moved) emit layoutChanged();
}

void JapaneseText::placeRomaji(const QRectF& bounds, const JapaneseLines::Slots& spots)
{
    if (!m_romajiItem) return;
    // With no romaji slot from the lines, the item is hidden but kept.
    if (!spots.romaji) {
        m_romajiItem->setVisible(false);
        return;
    }
    m_romajiItem->setVisible(true);
    // The romaji line always spans the full bounds and starts at their left, at the slot's y.
    m_romajiItem->setWidth(bounds.width());
    m_romajiItem->setPosition(QPointF(bounds.left(), spots.romaji->point.y()));
}

void JapaneseText::updateAccessibility()
{
    const QString text = accessibilityText(m_words, m_marks);
    // Nothing is written when the text is unchanged; the Accessible properties are set only when a
    // QML context exists.
    if (text == m_accessibleText) return;
    m_accessibleText = text;
    emit accessibleTextChanged();
    if (QQmlContext* context = qmlContext(this)) {
        QQmlProperty(this, QStringLiteral("Accessible.role"), context).write(int(0x00000029));  // StaticText
        QQmlProperty(this, QStringLiteral("Accessible.name"), context).write(text);
    }
}

// --- Probes and reveal rows ------------------------------------------------------------

void JapaneseText::report()
{
    // The item's own frame is reported only under a non-empty probe name, with size points × stage
    // scale × draw scale. Each reading reports as probe + ".reading" + index, e.g.
    // "title.reading2". Reading reporters grow to match the readings but never shrink. Romaji
    // reports whenever it is visible, under "japanese.romaji" when there is no name.
    if (m_layoutProbe) {
        const QRectF frame = mapRectToScene(QRectF(0, 0, width(), height()));
        if (!m_probe.isEmpty())
            m_selfReporter.report(m_layoutProbe, m_probe, frame, m_points * m_stageScale * m_drawScale);
        while (m_readingReporters.size() < m_readings.size())
            m_readingReporters.append(ProbeMark::Reporter());
        if (!m_probe.isEmpty()) {
            for (qsizetype i = 0; i < m_readings.size(); ++i) {
                QQuickItem* item = m_readings[i].item;
                if (!item) continue;
                m_readingReporters[i].report(m_layoutProbe, m_probe + QStringLiteral(".reading") + QString::number(i),
                                             item->mapRectToScene(QRectF(0, 0, item->width(), item->height())),
                                             std::nullopt);
            }
        }
        if (m_romajiItem && m_romajiItem->isVisible())
            m_romajiReporter.report(
                m_layoutProbe, (m_probe.isEmpty() ? QStringLiteral("japanese") : m_probe) + QStringLiteral(".romaji"),
                m_romajiItem->mapRectToScene(QRectF(0, 0, m_romajiItem->width(), m_romajiItem->height())),
                std::nullopt);
    }
    // Each child with an item sets its row; a key registered last time but not now is removed,
    // such as one belonging to a child dropped by a rebuild.
    if (m_store) {
        QSet<QString> registered;
        auto row = [&](const Child& child) {
            if (!child.item) return;
            m_store->setRow(child.rowKey, m_store->frameOf(child.item));
            registered.insert(child.rowKey);
        };
        for (const Child& child : std::as_const(m_bases))
            row(child);
        for (const Child& child : std::as_const(m_readings))
            row(child);
        for (const QString& key : std::as_const(m_registeredRows))
            if (!registered.contains(key)) m_store->removeRow(key);
        m_registeredRows = registered;
        if (m_romajiItem && m_romajiItem->isVisible()) {
            // setLines returns a line count, which is passed back in on the next report.
            m_romajiLineCount =
                m_store->setLines(m_romajiKey, m_store->frameOf(m_romajiItem), m_romajiLineHeight, m_romajiLineCount);
        } else {
            m_store->removeLines(m_romajiKey, m_romajiLineCount);
            m_romajiLineCount = 0;
        }
    }
}

void JapaneseText::clearRegistrations()
{
    if (m_store) {
        for (const QString& key : std::as_const(m_registeredRows))
            m_store->removeRow(key);
        m_store->removeLines(m_romajiKey, m_romajiLineCount);
    }
    // The counters are reset even without a store, so a store adopted later starts empty.
    m_registeredRows.clear();
    m_romajiLineCount = 0;
}

// --- For tests and tools --------------------------------------------------------------

QList<QQuickItem*> JapaneseText::baseItems() const
{
    // Null items are kept, so the indices match those of the boxes; readingItems does the same.
    QList<QQuickItem*> out;
    for (const Child& child : m_bases)
        out.append(child.item);
    return out;
}

QList<QQuickItem*> JapaneseText::readingItems() const
{
    QList<QQuickItem*> out;
    for (const Child& child : m_readings)
        out.append(child.item);
    return out;
}

QList<QQuickItem*> JapaneseText::markItems() const
{
    QList<QQuickItem*> out;
    // A QPointer reads as null once its mark has been deleted.
    for (const QPointer<QQuickItem>& item : m_marksItems)
        out.append(item);
    return out;
}
