#pragma once
#include "Async.h"
#include "KeyRepeatPairs.h"
#include "SpaceToTalk.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQuickWindow;

// Catches the Space key (down, repeat, up) for a SpaceToTalk while a screen's content
// has the keyboard, keeps the keyboard on that content, and tells what is inside it,
// through the view environment's `spaceReady`, whether Space is ready to talk with.
// Put on a screen as
//   SpaceKeys { content: screenContent; space: model.space; token: model.itemToken
//               sheetOrMenuOpen: app.sheetOrMenuOpen }
//
// It filters the events of the content's window and acts only while the window's focus
// item is the content or inside it and no sheet or menu is up, and never while that
// item is a text input (text fields keep their Space). X11 sends a held key as
// auto-repeated release and press pairs: those are the repeat phase, never a release.
// The window losing activation, the application going inactive, a sheet or a menu
// opening, and the content losing focus let go of a held Space; focus comes back to the
// content on appearing, on a new item, on a click, after losing it (three times at most
// between clicks or items), after a resize and when the window becomes key again (the
// last three not with full keyboard access, which the desktop has no setting for: only
// `fullKeyboardAccess` turns it on), never while a sheet or a menu is up.
class SpaceKeys : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(SpaceToTalk* space READ space WRITE setSpace NOTIFY spaceChanged)
    Q_PROPERTY(QQuickItem* content READ content WRITE setContent NOTIFY contentChanged)
    // Changes whenever a new speaking item is shown.
    Q_PROPERTY(QVariant token READ token WRITE setToken NOTIFY tokenChanged)
    // A sheet or a menu has the keyboard: the window counts as not key.
    Q_PROPERTY(bool sheetOrMenuOpen READ sheetOrMenuOpen WRITE setSheetOrMenuOpen NOTIFY sheetOrMenuOpenChanged)
    // Overrides the full keyboard access setting when set (a bool); unset by default.
    Q_PROPERTY(QVariant fullKeyboardAccess READ fullKeyboardAccess WRITE setFullKeyboardAccess NOTIFY
                   fullKeyboardAccessChanged)
    Q_PROPERTY(bool focused READ focused NOTIFY focusedChanged)
    Q_PROPERTY(bool spaceReady READ spaceReady NOTIFY spaceReadyChanged)

public:
    enum class Trigger { appear, token, click, focusLost, resized, becameKey };
    enum class KeyPhase { down, repeat, up };

    explicit SpaceKeys(QObject* parent = nullptr);
    ~SpaceKeys() override;

    SpaceToTalk* space() const { return m_space; }
    void setSpace(SpaceToTalk* space);
    QQuickItem* content() const { return m_content; }
    void setContent(QQuickItem* content);
    const QVariant& token() const { return m_token; }
    void setToken(const QVariant& token);
    bool sheetOrMenuOpen() const { return m_sheetOrMenuOpen; }
    void setSheetOrMenuOpen(bool open);
    const QVariant& fullKeyboardAccess() const { return m_fullKeyboardAccess; }
    void setFullKeyboardAccess(const QVariant& value);

    bool focused() const { return m_content && m_content->hasActiveFocus(); }
    bool spaceReady() const { return focused() || m_pending > 0; }
    qint64 pending() const { return m_pending; }
    qint64 reclaimed() const { return m_reclaimed; }

    // The key handler: true when the key stops here. `wentUp`: when an up learnt of
    // late (a held key's release, known to be one only after a pause) happened.
    bool handleSpace(KeyPhase phase, std::optional<Instant> wentUp = std::nullopt);
    void reclaimFocus(Trigger trigger, bool first = false);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void spaceChanged();
    void contentChanged();
    void tokenChanged();
    void sheetOrMenuOpenChanged();
    void fullKeyboardAccessChanged();
    void focusedChanged();
    void spaceReadyChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static Async<> reclaimRun(QPointer<SpaceKeys> self, Scheduler& scheduler);
    // The window's focus item is the content or inside it, and no text input.
    bool keysAreOurs() const;
    bool textInputHasFocus() const;
    bool keyboardAccessOn() const;
    void attachWindow(QQuickWindow* window);
    void focusChanged();
    void windowActiveChanged();
    void appear();
    void setPending(qint64 pending);
    void publishReady();

    QPointer<SpaceToTalk> m_space;
    QPointer<QQuickItem> m_content;
    QVariant m_token;
    bool m_sheetOrMenuOpen = false;
    QVariant m_fullKeyboardAccess;
    // The first appearance's reclaim run is counted from the start.
    qint64 m_pending = 1;
    bool m_appeared = false;
    bool m_complete = false;
    qint64 m_reclaimed = 0;
    bool m_wasFocused = false;
    bool m_wasReady = true;
    QPointer<QQuickWindow> m_window;
    QList<QMetaObject::Connection> m_windowConnections;
    QList<QMetaObject::Connection> m_contentConnections;
    std::optional<QPointF> m_tapStart;
    // A Space release that may still turn out to be half of a key-repeat pair.
    KeyRepeatPairs m_repeats;
};
