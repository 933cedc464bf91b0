/*
 * Picks the one modal sheet to show from the app model's four show flags. Every flag change calls
 * update, which keeps the current sheet while its flag stays up and otherwise takes the first
 * raised flag in sheetOrder. On each change of sheet, or of the menu state, it tells the app model
 * whether a sheet or a menu is open. cancel and accept turn Escape and Return into the shown
 * sheet's own action on the app model.
 */
#include "SheetHost.h"

#include "AppModel.h"
#include "MicrophoneAccess.h"

#include <algorithm>

namespace {

const QStringList& sheetOrder()
{
    // Earlier entries win when several flags are up at once.
    static const QStringList order{QStringLiteral("microphone"), QStringLiteral("consent"),
                                   QStringLiteral("talkConsent"), QStringLiteral("settings")};
    return order;
}

}

void SheetHost::setApp(AppModel* app)
{
    if (m_app == app) return;
    if (m_app) disconnect(m_app, nullptr, this, nullptr);
    m_app = app;
    if (m_app) {
        connect(m_app, &AppModel::showMicSheetChanged, this, &SheetHost::update);
        connect(m_app, &AppModel::showConsentSheetChanged, this, &SheetHost::update);
        connect(m_app, &AppModel::showTalkConsentChanged, this, &SheetHost::update);
        connect(m_app, &AppModel::showSettingsChanged, this, &SheetHost::update);
        // The microphone permission may change in the system while settings are open:
        // choosing the Microphone tab reads it again.
        connect(m_app, &AppModel::settingsTabChanged, this, [this] {
            if (m_shown == u"settings" && m_app->settingsTab() == SettingsTab::microphone) refreshMicrophone();
        });
    }
    emit appChanged();
    update();
}

bool SheetHost::raised(const QString& sheet) const
{
    if (!m_app) return false;
    if (sheet == u"microphone") return m_app->showMicSheet();
    if (sheet == u"consent") return m_app->showConsentSheet();
    if (sheet == u"talkConsent") return m_app->showTalkConsent();
    if (sheet == u"settings") return m_app->showSettings();
    return false;
}

void SheetHost::update()
{
    // The shown sheet is not replaced by a higher one. Example: with settings shown, raising the
    // microphone flag returns here; only when settings' flag drops does the scan pick microphone.
    if (!m_shown.isEmpty() && raised(m_shown)) return;
    const QString previous = m_shown;
    m_shown.clear();
    for (const QString& sheet : sheetOrder()) {
        if (raised(sheet)) {
            m_shown = sheet;
            break;
        }
    }
    // Nothing was added or removed, so no signal fires and nothing is published.
    if (m_shown == previous) return;
    // However the microphone sheet goes away, it has been seen.
    if (previous == u"microphone" && m_app) m_app->markMicSheetSeen();
    // The mic status is read again each time settings opens.
    if (m_shown == u"settings") refreshMicrophone();
    // The window hears that a sheet is up before the sheet shows: the screen behind it
    // must not take back the keyboard that the sheet takes as it opens.
    publish();
    emit shownChanged();
}

void SheetHost::refreshMicrophone()
{
    // Copies the system's current permission into the app model so the microphone row shows it.
    if (m_app) m_app->setMicStatus(m_app->microphone().status());
}

void SheetHost::setMenuOpen(bool open)
{
    if (m_menuOpen == open) return;
    m_menuOpen = open;
    emit menuOpenChanged();
    publish();
}

void SheetHost::publish()
{
    // The window counts as busy if either a sheet or a menu is open.
    if (m_app) m_app->setSheetOrMenuOpen(!m_shown.isEmpty() || m_menuOpen);
}

void SheetHost::cancel()
{
    if (!m_app) return;
    // Each sheet maps to its own app-model action; with no sheet shown, Escape does nothing.
    if (m_shown == u"microphone")
        m_app->markMicSheetSeen();
    else if (m_shown == u"consent")
        m_app->declineSpeechChecks();
    else if (m_shown == u"talkConsent")
        m_app->declineTalk();
    else if (m_shown == u"settings")
        m_app->setShowSettings(false);
}

bool SheetHost::takesReturn() const
{
    return m_shown == u"consent" || m_shown == u"talkConsent";
}

QRectF SheetHost::frame(QSizeF window, double clearTop, QSizeF sheet)
{
    const double top = clearTop + margin;
    const double bottom = window.height() - margin;
    // The height is clamped to the room between the margins, and never below 0 when the window is
    // smaller than that room.
    const double height = std::max(0.0, std::min(sheet.height(), bottom - top));
    const double centred = (window.height() - height) / 2;
    // Example: window 800 by 600, clearTop 50, sheet 400 by 300: top 62, bottom 588, centred 150,
    // y = max(62, min(150, 288)) = 150, x = 200. A sheet 700 high gets height 526 and y 62.
    const double y = std::max(top, std::min(centred, bottom - height));
    return {(window.width() - sheet.width()) / 2, y, sheet.width(), height};
}

void SheetHost::accept()
{
    if (!m_app) return;
    // The microphone and settings sheets have no accept, so Return does nothing there.
    if (m_shown == u"consent")
        m_app->agreeToSpeechChecks();
    else if (m_shown == u"talkConsent")
        m_app->agreeToTalk();
}
