#pragma once
#include <QList>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// A row of segments of which one is selected: the lesson's steps and the settings
// tabs. The first `enabledCount` segments can be picked (all when it is negative); a
// pick of a segment that doesn't exist or can't be picked is ignored.
class SegmentedChoice : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList titles READ titles WRITE setTitles NOTIFY changed)
    Q_PROPERTY(int enabledCount READ enabledCount WRITE setEnabledCount NOTIFY changed)
    Q_PROPERTY(int selected READ selected WRITE setSelected NOTIFY changed)
    // Per segment, whether it can be picked: what the view binds to, so that a segment
    // reached later turns usable at once.
    Q_PROPERTY(QList<bool> usable READ usable NOTIFY changed)
public:
    using QObject::QObject;

    QStringList titles() const { return m_titles; }
    void setTitles(const QStringList& titles);
    int enabledCount() const { return m_enabledCount; }
    void setEnabledCount(int count);
    int selected() const { return m_selected; }
    void setSelected(int index);

    Q_INVOKABLE bool isEnabled(int index) const;
    QList<bool> usable() const;
    // A click on segment `index`.
    Q_INVOKABLE void pick(int index);
    // An arrow key: picks the nearest segment that can be picked in the direction of
    // `delta` (before the selected one when negative, after it otherwise), never going
    // round past either end.
    Q_INVOKABLE void step(int delta);

signals:
    void changed();
    // The learner picked an existing, enabled segment (the selected one included).
    void picked(int index);

private:
    QStringList m_titles;
    int m_enabledCount = -1;
    int m_selected = 0;
};
