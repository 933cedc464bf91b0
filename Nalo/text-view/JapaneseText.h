#pragma once
#include "HorizontalAlignment.h"
#include "JapaneseTextLayout.h"
#include "JapaneseTextLayoutDriver.h"
#include "MarkupWord.h"
#include "ProbeMark.h"
#include "RomajiLine.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class ItemFrameWatcher;
class QQmlComponent;
class RevealFrameStore;
class ViewEnvironment;

// The one view through which every screen shows a line of Japanese: the base text,
// ruby readings above the words that carry them, an optional romaji line under it,
// an accent underline under words heard differently, and the word-by-word reveal
// (write-on). Screens hand it the words of a markup line and a few choices; it lays
// them out (JapaneseTextLayout) for the width it is given, in updatePolish.
//
// Environment values read (ViewEnvironment): showRomaji, rubyMargin, quietInk,
// textScale, stageScale and drawScale, layoutProbe, revealFrameStore.
class JapaneseText : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<MarkupWord> words READ words WRITE setWords NOTIFY wordsChanged)
    // A RomajiLine, or null for no romaji line.
    Q_PROPERTY(QVariant romaji READ romajiValue WRITE setRomajiValue NOTIFY romajiChanged)
    // Nominal point size before the app's text scale.
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)
    // 100 to 900; the screens use 400, 500, 600 and 650.
    Q_PROPERTY(qreal weight READ weight WRITE setWeight NOTIFY weightChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // Qt.AlignLeft (leading), Qt.AlignHCenter or Qt.AlignRight (trailing).
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment NOTIFY alignmentChanged)
    // Indices of the words heard differently.
    Q_PROPERTY(QList<int> marks READ marks WRITE setMarks NOTIFY marksChanged)
    // The share of the line revealed (0 to 1), or null to show every word.
    Q_PROPERTY(QVariant writeOn READ writeOnValue WRITE setWriteOnValue NOTIFY writeOnChanged)
    Q_PROPERTY(bool balanced READ balanced WRITE setBalanced NOTIFY balancedChanged)
    // The name layout probes see this view under; empty for none.
    Q_PROPERTY(QString probe READ probe WRITE setProbe NOTIFY probeChanged)
    // Keep a one-kana particle on the line of the run before it.
    Q_PROPERTY(bool joinsParticles READ joinsParticles WRITE setJoinsParticles NOTIFY joinsParticlesChanged)
    // Marks counted over the romaji line's words, or null to use `marks`.
    Q_PROPERTY(QVariant romajiMarks READ romajiMarksValue WRITE setRomajiMarksValue NOTIFY romajiMarksChanged)
    // The size the text is drawn at: size × the text scale (grown at most 60 %).
    Q_PROPERTY(qreal points READ points NOTIFY layoutChanged)
    // Baselines of the first and last line of base text, from the top.
    Q_PROPERTY(qreal firstBaseline READ firstBaseline NOTIFY layoutChanged)
    Q_PROPERTY(qreal lastBaseline READ lastBaseline NOTIFY layoutChanged)
    // What assistive technologies read (also the item's Accessible.name).
    Q_PROPERTY(QString accessibleText READ accessibleText NOTIFY accessibleTextChanged)
public:
    struct WriteOn {
        double progress = 0;
        friend bool operator==(const WriteOn&, const WriteOn&) = default;
    };

    // A stretch of the romaji line and how it shows.
    struct RomajiRun {
        enum class Ink { plain, accent, clear };
        QString text;
        Ink ink = Ink::plain;
        bool underline = false;
        friend bool operator==(const RomajiRun&, const RomajiRun&) = default;
    };

    explicit JapaneseText(QQuickItem* parent = nullptr);
    ~JapaneseText() override;

    // Words of text without ruby markup: Latin words with their spaces and joiners,
    // every other Character a word of its own.
    static QList<MarkupWord> plainWords(const QString& text);
    // The spoken form of each word of course markup (or plain text when refused).
    static QStringList wordTexts(const QString& text);
    // The romaji line styled in step with its words: the current word in the accent,
    // hidden words invisible, and the cores of marked words underlined in the accent.
    static QList<RomajiRun> romajiText(const QStringList& words, const QString& text, const QSet<qint64>& marks,
                                       const std::optional<QList<JapaneseTextLayout::WordState>>& states);
    // The same as styled text for a Text item, every piece escaped.
    static QString styledText(const QList<RomajiRun>& runs);
    // "Heard differently: 今日, 雨." for the marked words.
    static QString heardDifferentlyLabel(const QList<MarkupWord>& words, const QSet<qint64>& marks);
    // The sentence, and with marks the heard-differently sentence after it.
    static QString accessibilityText(const QList<MarkupWord>& words, const QSet<qint64>& marks);
    // Marks re-counted over the words that romaji can show (no bare kanji).
    static QSet<qint64> romajiMarks(const QSet<qint64>& marks, const QList<MarkupWord>& words);
    // round(size × min(textScale, 1.6)), halves away from zero.
    static qreal pointsFor(qreal size, qreal textScale);
    // max(round(points × 0.6), 12).
    static qreal romajiSizeFor(qreal points);

    QList<MarkupWord> words() const { return m_words; }
    void setWords(const QList<MarkupWord>& words);
    std::optional<RomajiLine> romaji() const { return m_romaji; }
    void setRomaji(const std::optional<RomajiLine>& romaji);
    QVariant romajiValue() const;
    void setRomajiValue(const QVariant& value);
    qreal size() const { return m_size; }
    void setSize(qreal size);
    qreal weight() const { return m_weight; }
    void setWeight(qreal weight);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    QList<int> marks() const;
    void setMarks(const QList<int>& marks);
    void setMarkSet(const QSet<qint64>& marks);
    std::optional<WriteOn> writeOn() const { return m_writeOn; }
    void setWriteOn(const std::optional<WriteOn>& writeOn);
    QVariant writeOnValue() const;
    void setWriteOnValue(const QVariant& value);
    bool balanced() const { return m_balanced; }
    void setBalanced(bool balanced);
    QString probe() const { return m_probe; }
    void setProbe(const QString& probe);
    bool joinsParticles() const { return m_joinsParticles; }
    void setJoinsParticles(bool joinsParticles);
    std::optional<QSet<qint64>> romajiMarks() const { return m_romajiMarks; }
    void setRomajiMarks(const std::optional<QSet<qint64>>& marks);
    QVariant romajiMarksValue() const;
    void setRomajiMarksValue(const QVariant& value);

    qreal points() const { return m_points; }
    qreal firstBaseline() const { return m_firstBaseline; }
    qreal lastBaseline() const { return m_lastBaseline; }
    QString accessibleText() const { return m_accessibleText; }

    // Lays out now instead of at the next polish (tests, and callers that need sizes at once).
    Q_INVOKABLE void forceLayout();

    // What the view shows, for tests and tools.
    const JapaneseTextLayout::Layout& layout() const { return m_layout; }
    QList<QQuickItem*> baseItems() const;
    QList<QQuickItem*> readingItems() const;
    QList<QQuickItem*> markItems() const;
    QQuickItem* romajiItem() const { return m_romajiItem; }
    // The state of each run (none without a write-on).
    QList<std::optional<JapaneseTextLayout::WordState>> runStates() const { return m_runStates; }
    QList<JapaneseTextLayout::Placement> placements() const { return m_placements; }

signals:
    void wordsChanged();
    void romajiChanged();
    void sizeChanged();
    void weightChanged();
    void colorChanged();
    void alignmentChanged();
    void marksChanged();
    void writeOnChanged();
    void balancedChanged();
    void probeChanged();
    void joinsParticlesChanged();
    void romajiMarksChanged();
    void layoutChanged();
    void accessibleTextChanged();

protected:
    void componentComplete() override;
    void updatePolish() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    struct Child {
        QPointer<QQuickItem> item;
        qint64 run = 0;
        JapaneseRunGeometry::Box box;
        // The face it is drawn in: its whole-pixel size and the scale on top.
        int pixelSize = 0;
        qreal scale = 1;
        QString rowKey;
        // The state and colour last shown (or fading in).
        std::optional<JapaneseTextLayout::WordState> shown;
        QColor ink;
        bool styled = false;
    };

    void invalidate();
    void invalidatePlacement();
    void invalidateLayout();
    void readEnvironment();
    void rebuild();
    void layOut();
    void place();
    void styleChildren(bool animate);
    void placeRomaji(const QRectF& bounds, const JapaneseLines::Slots& spots);
    void updateRomajiText();
    void updateAccessibility();
    void report();
    void clearRegistrations();
    QQuickItem* makeItem(const QByteArray& kind);
    QQmlComponent* component(const QByteArray& kind);
    void setChildFont(Child& child, qreal points, FontWeight weight, qreal runScale, bool kern);
    void fade(QQuickItem* item, const QColor& color, qreal opacity, bool animate);
    HorizontalAlignment horizontalAlignment() const;
    QSet<qint64> effectiveRomajiMarks() const;
    bool hasEffectiveRomaji() const;
    std::optional<QList<JapaneseTextLayout::WordState>> wordStates() const;

    // Inputs.
    QList<MarkupWord> m_words;
    std::optional<RomajiLine> m_romaji;
    qreal m_size = 17;
    qreal m_weight = 400;
    QColor m_color;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    QSet<qint64> m_marks;
    std::optional<WriteOn> m_writeOn;
    bool m_balanced = false;
    QString m_probe;
    bool m_joinsParticles = false;
    std::optional<QSet<qint64>> m_romajiMarks;

    // Environment, as last read.
    ViewEnvironment* m_environment = nullptr;
    bool m_showRomaji = true;
    qreal m_rubyMargin = 16;
    QColor m_quietInk;
    qreal m_textScale = 1;
    qreal m_stageScale = 1;
    qreal m_drawScale = 1;
    QPointer<LayoutProbe> m_layoutProbe;
    QPointer<RevealFrameStore> m_store;

    // Layout.
    bool m_layoutDirty = true;
    bool m_placementDirty = true;
    bool m_environmentDirty = true;
    qreal m_points = 17;
    JapaneseTextLayout::Layout m_layout;
    QList<JapaneseTextLayout::Span> m_spans;
    QList<JapaneseTextLayout::Placement> m_placements;
    QList<std::optional<JapaneseTextLayout::WordState>> m_runStates;
    JapaneseLines::Cache m_cache;
    qreal m_firstBaseline = 0;
    qreal m_lastBaseline = 0;
    QString m_accessibleText;
    QString m_romajiStyled;

    // Children.
    QList<Child> m_bases;
    QList<Child> m_readings;
    QList<QPointer<QQuickItem>> m_marksItems;
    QPointer<QQuickItem> m_romajiItem;
    QString m_romajiKey;
    qint64 m_romajiLineCount = 0;
    qreal m_romajiLineHeight = 1;

    // Probes and reveal rows.
    ItemFrameWatcher* m_watcher = nullptr;
    ProbeMark::Reporter m_selfReporter;
    QList<ProbeMark::Reporter> m_readingReporters;
    ProbeMark::Reporter m_romajiReporter;
    QSet<QString> m_registeredRows;
    // Pieces moved or the probe or store changed since frames were last reported.
    bool m_reportDue = true;
};
