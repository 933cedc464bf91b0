#pragma once
#include "OnboardingTileRow.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The still, wrapping row of word tiles of the onboarding column: one tile per word of
// the phrase, sized as on the narrow design and grown with the text size (at most 1.6
// times). Only the sizes are worked out here; the row's view wraps them into lines.
class ColumnTileRowLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The text of each tile, in order.
    Q_PROPERTY(QStringList tiles READ tiles WRITE setTiles NOTIFY changed)
    // The course markup the row is laid out from.
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    // The text scale around the row (`ViewEnvironment.textScale`).
    Q_PROPERTY(qreal textScale READ textScale WRITE setTextScale NOTIFY changed)
    // The width the tiles wrap in.
    Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(QList<qreal> widths READ widths NOTIFY changed)
    Q_PROPERTY(qreal tileHeight READ tileHeight NOTIFY changed)
    Q_PROPERTY(qreal fontSize READ fontSize NOTIFY changed)
    Q_PROPERTY(qreal scale READ scale NOTIFY changed)
    // The wrapped row's height at `width`: known whether or not the row is shown, so that
    // hidden copies of the column's page measure true.
    Q_PROPERTY(qreal rowHeight READ rowHeight NOTIFY changed)

public:
    // The narrow design's tile style.
    static OnboardingTileRow::Style style() { return {48, 22, 11, 393, 16, 0.74}; }
    // The text scale capped at 1.6 and rounded to two decimals, halves away from zero.
    static double scaleFor(double textScale);

    struct Tiles {
        qint64 count = 0;
        QList<double> widths;  // scaled, one per shown tile
        double height = 0;
        double fontSize = 0;
        double scale = 1;
        friend bool operator==(const Tiles&, const Tiles&) = default;
    };
    // The tiles for `tiles` words of a laid-out row: as many as both lists have.
    static Tiles tilesFor(const OnboardingTileRow& row, qint64 tiles, double textScale);
    // The height of the tiles wrapped into centred lines `width` wide, 8 apart both ways.
    static double rowHeight(const Tiles& tiles, double width);

    explicit ColumnTileRowLayout(QObject* parent = nullptr) : QObject(parent) {}

    QStringList tiles() const { return m_tiles; }
    void setTiles(const QStringList& tiles);
    QString text() const { return m_text; }
    void setText(const QString& text);
    qreal textScale() const { return m_textScale; }
    void setTextScale(qreal textScale);
    qreal width() const { return m_width; }
    void setWidth(qreal width);

    int count() const { return int(m_result.count); }
    QList<qreal> widths() const { return m_result.widths; }
    qreal tileHeight() const { return m_result.height; }
    qreal fontSize() const { return m_result.fontSize; }
    qreal scale() const { return m_result.scale; }
    qreal rowHeight() const { return rowHeight(m_result, m_width); }

signals:
    void changed();

private:
    void update();

    QStringList m_tiles;
    QString m_text;
    qreal m_textScale = 1;
    qreal m_width = 0;
    Tiles m_result;
};
