#pragma once
#include "OnboardingTileRow.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// A line laid out as a row of word tiles, for views to place their tiles by: the style
// and scale go in, the row comes out (from the process-wide row cache).
class TileRowLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The line, in course markup or plain text.
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    // The style: tile height and point size at full size, padding each side of a word,
    // the canvas the row is centred in, the margin kept free at its sides, and the
    // scale callers show the row shrunk at.
    Q_PROPERTY(double styleHeight READ styleHeight WRITE setStyleHeight NOTIFY changed)
    Q_PROPERTY(double styleFontSize READ styleFontSize WRITE setStyleFontSize NOTIFY changed)
    Q_PROPERTY(double padding READ padding WRITE setPadding NOTIFY changed)
    Q_PROPERTY(double canvas READ canvas WRITE setCanvas NOTIFY changed)
    Q_PROPERTY(double margin READ margin WRITE setMargin NOTIFY changed)
    Q_PROPERTY(double shrunk READ shrunk WRITE setShrunk NOTIFY changed)
    // 1, or the style's shrunk scale.
    Q_PROPERTY(double scale READ scale WRITE setScale NOTIFY changed)

    // The row: the spoken words, each tile's left edge and width, the gap, the tiles'
    // height and the fitted point size (not multiplied by the scale).
    Q_PROPERTY(QStringList words READ words NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(QList<double> xs READ xs NOTIFY changed)
    Q_PROPERTY(QList<double> widths READ widths NOTIFY changed)
    Q_PROPERTY(double gap READ gap NOTIFY changed)
    Q_PROPERTY(double height READ height NOTIFY changed)
    Q_PROPERTY(double fontSize READ fontSize NOTIFY changed)

public:
    explicit TileRowLayout(QObject* parent = nullptr) : QObject(parent) {}

    QString text() const { return m_text; }
    void setText(const QString& text);
    double styleHeight() const { return m_style.height; }
    void setStyleHeight(double value) { setStyleField(m_style.height, value); }
    double styleFontSize() const { return m_style.fontSize; }
    void setStyleFontSize(double value) { setStyleField(m_style.fontSize, value); }
    double padding() const { return m_style.padding; }
    void setPadding(double value) { setStyleField(m_style.padding, value); }
    double canvas() const { return m_style.canvas; }
    void setCanvas(double value) { setStyleField(m_style.canvas, value); }
    double margin() const { return m_style.margin; }
    void setMargin(double value) { setStyleField(m_style.margin, value); }
    double shrunk() const { return m_style.shrunk; }
    void setShrunk(double value) { setStyleField(m_style.shrunk, value); }
    double scale() const { return m_scale; }
    void setScale(double value) { setStyleField(m_scale, value); }

    const OnboardingTileRow::Style& style() const { return m_style; }
    const OnboardingTileRow& row() const { return m_row; }
    QStringList words() const { return m_words; }
    int count() const { return int(m_row.xs.size()); }
    QList<double> xs() const { return m_row.xs; }
    QList<double> widths() const { return m_row.widths; }
    double gap() const { return m_row.gap; }
    double height() const { return m_row.height; }
    double fontSize() const { return m_row.fontSize; }

signals:
    void changed();

private:
    void setStyleField(double& field, double value);
    void relayout();

    QString m_text;
    OnboardingTileRow::Style m_style;
    double m_scale = 1;
    OnboardingTileRow m_row;
    QStringList m_words;
};
