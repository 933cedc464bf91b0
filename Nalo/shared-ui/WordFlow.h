#pragma once
#include <QList>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// Sets its children side by side like the words of a paragraph, wrapping onto further
// lines, each line's items aligned on their last text baselines: the words of a lesson
// card, phrase tiles, word tiles.
//
// Children are measured by their implicit size; a child wider than the flow is given
// the flow's width and its implicit height at that width. A child's baseline is its
// baselineOffset (a chip binds it to its label's), for a text item the baseline of its
// last line; a child without one aligns its bottom. Repeaters and hidden children take
// no place.
class WordFlow : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Alignment alignment READ alignment WRITE setAlignment NOTIFY alignmentChanged)
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)
    Q_PROPERTY(double lineSpacing READ lineSpacing WRITE setLineSpacing NOTIFY lineSpacingChanged)
public:
    enum class Alignment { Leading, Center, Trailing };
    Q_ENUM(Alignment)

    struct Line {
        QList<qint64> indices;
        double width = 0;    // the items' widths and the spacing between them
        double ascent = 0;   // largest top-to-baseline distance of its items
        double descent = 0;  // largest baseline-to-bottom distance
        friend bool operator==(const Line&, const Line&) = default;
    };
    struct Measure {
        QSizeF size;
        double baseline = 0;  // the last text baseline, from the top
    };
    // An item's ideal measure when no width is proposed, else its measure at that width.
    using Measurer = std::function<Measure(qint64 index, std::optional<double> width)>;

    explicit WordFlow(QQuickItem* parent = nullptr);

    // The items broken into lines no wider than `maxWidth` (infinity: no limit).
    static QList<Line> lines(qint64 count, const Measurer& measure, double spacing, double maxWidth);
    static QSizeF sizeThatFits(const QList<Line>& lines, double lineSpacing, std::optional<double> proposedWidth);
    // The frame of each item, by index, when the flow is laid out in `bounds`.
    static QList<QRectF> place(qint64 count, const Measurer& measure, const QRectF& bounds, Alignment alignment,
                               double spacing, double lineSpacing);

    Alignment alignment() const { return m_alignment; }
    void setAlignment(Alignment alignment);
    double spacing() const { return m_spacing; }
    void setSpacing(double spacing);
    double lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(double lineSpacing);

signals:
    void alignmentChanged();
    void spacingChanged();
    void lineSpacingChanged();

protected:
    void updatePolish() override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void componentComplete() override;

private:
    QList<QQuickItem*> flowItems() const;
    Measure measureItem(QQuickItem* item, std::optional<double> width) const;
    void watch(QQuickItem* item);
    void relayout();

    Alignment m_alignment = Alignment::Leading;
    double m_spacing = 0;
    double m_lineSpacing = 0;
    bool m_laying = false;
};
