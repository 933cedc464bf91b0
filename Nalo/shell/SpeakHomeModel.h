#pragma once
#include "AppModel.h"
#include "PageLayout.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The Speak home's content for its width: the layout, the continue card (or the
// every-lesson-done message) and one entry per unit card. Rebuilt from the app model
// whenever the progress or the saved positions change.
class SpeakHomeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppModel* app READ app WRITE setApp NOTIFY appChanged)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(double contentWidth READ contentWidth NOTIFY widthChanged)
    Q_PROPERTY(double sideMargin READ sideMargin NOTIFY widthChanged)
    Q_PROPERTY(int columns READ columns NOTIFY widthChanged)
    // Empty when there is no lesson to take next; otherwise {unitLine, title, lessonID,
    // unitIndex, step, fraction, buttonTitle, photograph}.
    Q_PROPERTY(QVariantMap current READ current NOTIFY contentChanged)
    Q_PROPERTY(bool hasCurrent READ hasCurrent NOTIFY contentChanged)
    // One map per unit card: index, number, title, isOpen, caption, badge ("none",
    // "ring", "check"), fraction, accessibleLabel, phrase (a Japanese line), photograph.
    Q_PROPERTY(QVariantList units READ units NOTIFY contentChanged)
public:
    using QObject::QObject;

    AppModel* app() const { return m_app; }
    void setApp(AppModel* app);
    double width() const { return m_width; }
    void setWidth(double width);
    double contentWidth() const { return m_layout.contentWidth; }
    double sideMargin() const { return m_layout.sideMargin; }
    int columns() const { return int(m_layout.columns); }
    QVariantMap current() const { return m_current; }
    bool hasCurrent() const { return !m_current.isEmpty(); }
    QVariantList units() const { return m_units; }

    Q_INVOKABLE void openLesson(const QString& id);
    Q_INVOKABLE void openUnit(int index);
    Q_INVOKABLE void replayOnboarding();
    // The home came on screen.
    Q_INVOKABLE void appeared();

signals:
    void appChanged();
    void widthChanged();
    void contentChanged();

private:
    void rebuild();

    QPointer<AppModel> m_app;
    double m_width = 0;
    PageLayout::Layout m_layout = PageLayout::layout(0);
    QVariantMap m_current;
    QVariantList m_units;
};
