#pragma once
#include <QList>
#include <QMap>
#include <QObject>
#include <QSizeF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// How the onboarding column fits its page into the room between header and controls:
// first by laying the page out at a smaller text size (never below the standard one),
// then, only when even the standard size is too tall, by scaling it down. Hidden copies
// of the page, one per candidate size, report their heights here; the page area reports
// its size. The choice is a pure function of those numbers and the text size in force.
class ColumnFit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The text scale around the column (`ViewEnvironment.textScale`).
    Q_PROPERTY(qreal textScale READ textScale WRITE setTextScale NOTIFY textScaleChanged)
    // The size of the page area.
    Q_PROPERTY(QSizeF room READ room WRITE setRoom NOTIFY roomChanged)
    // The sizes the hidden copies are laid out at, largest first (indices into the table).
    Q_PROPERTY(QList<int> candidates READ candidateList NOTIFY textScaleChanged)
    // The chosen size (an index into the table), its text scale, and the page's scale.
    Q_PROPERTY(int size READ size NOTIFY fitChanged)
    Q_PROPERTY(qreal sizeScale READ sizeScale NOTIFY fitChanged)
    Q_PROPERTY(qreal scale READ scale NOTIFY fitChanged)
    // The page is shrunk: laid out at room width / scale and scaled about its top centre.
    Q_PROPERTY(bool scaled READ scaled NOTIFY fitChanged)
    Q_PROPERTY(qreal layoutWidth READ layoutWidth NOTIFY fitChanged)

public:
    // The twelve text sizes, extra small to accessibility 5.
    enum Size : qint64 {
        xSmall,
        small,
        medium,
        large,
        xLarge,
        xxLarge,
        xxxLarge,
        accessibility1,
        accessibility2,
        accessibility3,
        accessibility4,
        accessibility5
    };
    struct Fit {
        qint64 size = large;
        double scale = 1;
        friend bool operator==(const Fit&, const Fit&) = default;
    };

    explicit ColumnFit(QObject* parent = nullptr) : QObject(parent) {}

    // The text scale of each size: its body size over the standard body size of 17 points.
    static const QList<double>& textScales();
    Q_INVOKABLE static qreal textScaleOf(int size);
    // The largest size whose scale is not above `textScale`; extra small below them all.
    static qint64 sizeFor(double textScale);
    // The standard size up to the smaller of `textSize` and accessibility 1, largest first;
    // empty below the standard size.
    static QList<qint64> candidates(qint64 textSize);
    // The largest candidate whose measured height is within the room's height plus half a
    // point; else the smallest candidate (the standard size without candidates), scaled
    // to the room when its height is known.
    static Fit choose(const QMap<qint64, double>& heights, QSizeF room, qint64 textSize);

    qreal textScale() const { return m_textScale; }
    void setTextScale(qreal value);
    QSizeF room() const { return m_room; }
    void setRoom(QSizeF room);
    QList<int> candidateList() const;
    const QMap<qint64, double>& heights() const { return m_heights; }
    // A hidden copy at `size` was laid out `height` tall. Entries are kept for good.
    Q_INVOKABLE void recordHeight(int size, qreal height);

    Fit fit() const { return m_fit; }
    int size() const { return int(m_fit.size); }
    qreal sizeScale() const { return textScaleOf(int(m_fit.size)); }
    qreal scale() const { return m_fit.scale; }
    bool scaled() const { return m_fit.scale < 1 && m_room.width() > 0; }
    qreal layoutWidth() const { return scaled() ? m_room.width() / m_fit.scale : m_room.width(); }

signals:
    void textScaleChanged();
    void roomChanged();
    void fitChanged();

private:
    void update(bool roomMoved = false);

    qreal m_textScale = 1;
    QSizeF m_room{0, 0};
    QMap<qint64, double> m_heights;
    Fit m_fit = choose({}, {0, 0}, large);
};
