#pragma once
#include "AppModel.h"
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The window's one place for sheets: one modal sheet at a time, chosen from the app
// model's four flags in this order: microphone, speech consent, Talk consent,
// settings. A sheet on screen stays until its own flag goes down; a flag raised
// meanwhile waits its turn. Publishes whether a sheet or a menu is open.
class SheetHost : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppModel* app READ app WRITE setApp NOTIFY appChanged)
    // "microphone", "consent", "talkConsent", "settings", or empty for none.
    Q_PROPERTY(QString shown READ shown NOTIFY shownChanged)
    // A menu of the window is open (set by the menu bar).
    Q_PROPERTY(bool menuOpen READ menuOpen WRITE setMenuOpen NOTIFY menuOpenChanged)
    // Return answers the shown sheet (a consent sheet's "Agree"); elsewhere it stays with
    // the control that has the keyboard.
    Q_PROPERTY(bool takesReturn READ takesReturn NOTIFY shownChanged)
public:
    using QObject::QObject;

    // The room a sheet keeps from the window's edges and from the bar above the content.
    static constexpr double margin = 12;
    // Where a sheet of natural size `sheet` stands in a window of size `window` whose top
    // `clearTop` points (the menu bar and the toolbar) it leaves free: centred across,
    // and centred down the window as far as it stays `margin` clear of that top and of
    // the bottom edge; no taller than that room, where its content scrolls.
    Q_INVOKABLE static QRectF frame(QSizeF window, double clearTop, QSizeF sheet);

    AppModel* app() const { return m_app; }
    void setApp(AppModel* app);
    QString shown() const { return m_shown; }
    bool menuOpen() const { return m_menuOpen; }
    void setMenuOpen(bool open);
    bool takesReturn() const;

    // Escape: the shown sheet's cancel (Done, "Not now", closing the microphone sheet).
    Q_INVOKABLE void cancel();
    // Return: "Agree" on a consent sheet; nothing on the others.
    Q_INVOKABLE void accept();

signals:
    void appChanged();
    void shownChanged();
    void menuOpenChanged();

private:
    bool raised(const QString& sheet) const;
    void update();
    void publish();
    void refreshMicrophone();

    QPointer<AppModel> m_app;
    QString m_shown;
    bool m_menuOpen = false;
};
