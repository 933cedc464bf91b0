#pragma once
#include <QList>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

// The loudness of a sound as a row of rounded bars, coloured by whether the sound is
// playing (bars up to the played fraction in the accent), waiting, or has been heard.
class WaveformView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<float> peaks READ peaks WRITE setPeaks NOTIFY peaksChanged)
    Q_PROPERTY(Tint tint READ tint WRITE setTint NOTIFY tintChanged)
    Q_PROPERTY(double played READ played WRITE setPlayed NOTIFY playedChanged)
    Q_PROPERTY(double barWidth READ barWidth WRITE setBarWidth NOTIFY barWidthChanged)
    Q_PROPERTY(double gap READ gap WRITE setGap NOTIFY gapChanged)
public:
    // `Playing` reads the fraction played from `played` (0 to 1).
    enum class Tint { Playing, Waiting, Heard };
    Q_ENUM(Tint)

    enum class Ink { accent, rule, slate };
    struct Bar {
        QRectF rect;  // corner radius: half the bar width
        Ink ink = Ink::rule;
        friend bool operator==(const Bar&, const Bar&) = default;
    };

    explicit WaveformView(QQuickItem* parent = nullptr);

    // The bars for a canvas of `size`: as many as fit (at least one), never more than
    // there are peaks; when peaks outnumber the bars, each bar shows the loudest peak of
    // its slice. No peaks, no bars.
    static QList<Bar> bars(const QList<float>& peaks, Tint tint, double played, double barWidth, double gap,
                           QSizeF size);

    QList<float> peaks() const { return m_peaks; }
    void setPeaks(const QList<float>& peaks);
    Tint tint() const { return m_tint; }
    void setTint(Tint tint);
    double played() const { return m_played; }
    void setPlayed(double played);
    double barWidth() const { return m_barWidth; }
    void setBarWidth(double barWidth);
    double gap() const { return m_gap; }
    void setGap(double gap);

    void paint(QPainter* painter) override;

signals:
    void peaksChanged();
    void tintChanged();
    void playedChanged();
    void barWidthChanged();
    void gapChanged();

private:
    QList<float> m_peaks;
    Tint m_tint = Tint::Waiting;
    double m_played = 0;
    double m_barWidth = 3;
    double m_gap = 2;
};
