#pragma once
#include "AppModel.h"
#include "PageLayout.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The Talk list's content for its width: the layout, the notice, the lesson to go back
// to while no scene is open, and one entry per scene card. Rebuilt from the app model
// whenever anything that opens scenes or blocks Talk changes.
class TalkListModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppModel* app READ app WRITE setApp NOTIFY appChanged)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(double contentWidth READ contentWidth NOTIFY widthChanged)
    Q_PROPERTY(double sideMargin READ sideMargin NOTIFY widthChanged)
    Q_PROPERTY(int columns READ columns NOTIFY widthChanged)
    // Empty without a notice; otherwise {message, action} (action empty for no button).
    Q_PROPERTY(QVariantMap notice READ notice NOTIFY contentChanged)
    // Empty unless no scene is open and a lesson is next; otherwise {title, lessonID}.
    Q_PROPERTY(QVariantMap current READ current NOTIFY contentChanged)
    // One map per scene: id, title, status, isOpen, isDone, initial, portrait, photograph.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY contentChanged)
public:
    using QObject::QObject;

    AppModel* app() const { return m_app; }
    void setApp(AppModel* app);
    double width() const { return m_width; }
    void setWidth(double width);
    double contentWidth() const { return m_layout.contentWidth; }
    double sideMargin() const { return m_layout.sideMargin; }
    int columns() const { return int(m_layout.columns); }
    QVariantMap notice() const { return m_notice; }
    QVariantMap current() const { return m_current; }
    QVariantList rows() const { return m_rows; }

    Q_INVOKABLE void openScene(const QString& id);
    Q_INVOKABLE void openLesson(const QString& id);
    // The notice's button: the microphone settings when the notice says so, else the
    // tab the block of the moment asks for.
    Q_INVOKABLE void noticeAction();
    Q_INVOKABLE void refresh() { rebuild(); }

signals:
    void appChanged();
    void widthChanged();
    void contentChanged();

private:
    void rebuild();

    QPointer<AppModel> m_app;
    double m_width = 0;
    PageLayout::Layout m_layout = PageLayout::layout(0);
    QVariantMap m_notice;
    bool m_noticeOpensPrivacy = false;
    QVariantMap m_current;
    QVariantList m_rows;
};
