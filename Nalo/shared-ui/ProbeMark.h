#pragma once
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <optional>

class ItemFrameWatcher;
class LayoutProbe;

// Names an item for layout probes: while a probe is installed above it, the item's
// frame in window coordinates is reported under `name` each time it changes, with
// a type size under "pt." + name when `points` is 0 or more, and, when `ink` is
// set, the colour's components under "ink." + name. Declared inside the item:
//     Text { ProbeMark { name: "settings.title"; points: 17 } }
class ProbeMark : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(qreal points READ points WRITE setPoints NOTIFY pointsChanged)
    Q_PROPERTY(QColor ink READ ink WRITE setInk NOTIFY inkChanged)
    // The marked item; the item the mark is declared in unless set.
    Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)
public:
    explicit ProbeMark(QObject* parent = nullptr);
    ~ProbeMark() override;

    // The reporting rule, apart from any item: a frame (and size) or a colour is
    // reported only when its numbers differ from the last ones reported.
    class Reporter {
    public:
        void report(LayoutProbe* probe, const QString& name, const QRectF& frame, std::optional<qreal> points,
                    const std::optional<QColor>& ink = std::nullopt);
        // Forget what was reported, so that the next numbers are reported again.
        void reset();

    private:
        std::optional<std::array<qreal, 5>> m_frame;
        std::optional<std::array<qreal, 4>> m_ink;
    };

    QString name() const { return m_name; }
    void setName(const QString& name);
    qreal points() const { return m_points; }
    void setPoints(qreal points);
    QColor ink() const { return m_ink; }
    void setInk(const QColor& ink);
    QQuickItem* target() const;
    void setTarget(QQuickItem* target);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void nameChanged();
    void pointsChanged();
    void inkChanged();
    void targetChanged();

private:
    void attach();
    void update();

    QString m_name;
    qreal m_points = -1;
    QColor m_ink;
    QPointer<QQuickItem> m_target;
    QPointer<LayoutProbe> m_probe;
    ItemFrameWatcher* m_watcher = nullptr;
    QMetaObject::Connection m_environment;
    Reporter m_reporter;
    bool m_complete = false;
};
