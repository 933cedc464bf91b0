/*
 * Connects the settings sheet's controls to the app model. setApp wires the model's settings,
 * microphone and consent signals to this object's own signals, so bound properties re-read
 * whenever the stored values change. Getters read the current Settings or DataConsent, and setters
 * copy it, change one field and hand it back to the app model. With no app, getters give their
 * defaults and setters do nothing. The microphone row's text comes from the mic status and the
 * input device watch, and its button starts an asynchronous permission request. The two
 * scrollShowing overloads work out where to scroll so a focused control comes into view.
 */
#include "SettingsPaneModel.h"

#include "AppModel.h"
#include "InputDeviceWatch.h"
#include "MicrophoneAccess.h"
#include "Tasks.h"

#include <QFile>

#include <algorithm>

void SettingsPaneModel::setApp(AppModel* app)
{
    if (m_app == app) return;
    // Removes every connection from the old app model to this object, so its signals stop reaching
    // here before the new model is wired.
    if (m_app) disconnect(m_app, nullptr, this, nullptr);
    m_app = app;
    if (m_app) {
        connect(m_app, &AppModel::settingsChanged, this, &SettingsPaneModel::settingsChanged);
        connect(m_app, &AppModel::micStatusChanged, this, &SettingsPaneModel::micChanged);
        // The watch can be missing; then only a status change refreshes the microphone row, and
        // plugging in a device is not heard.
        if (InputDeviceWatch* watch = InputDeviceWatch::of(*m_app))
            connect(&watch->devices(), &InputDevices::changed, this, &SettingsPaneModel::micChanged);
        connect(m_app, &AppModel::consentChanged, this, &SettingsPaneModel::consentChanged);
    }
    // All four signals fire even when the new model is null, so every bound property re-reads and
    // falls back to its no-app value.
    emit appChanged();
    emit settingsChanged();
    emit micChanged();
    emit consentChanged();
}

QString SettingsPaneModel::textFooter(int textMode)
{
    static const QString romaji = QStringLiteral(
        "Show romaji puts each line in Latin letters under the Japanese. The small kana over kanji always show.");
    QString sentence;
    switch (textMode) {
    case 1:
        sentence = QStringLiteral("A line\u2019s text appears once you have heard it.");
        break;
    case 2:
        sentence = QStringLiteral("Text stays hidden until you ask for it.");
        break;
    // Any index other than 1 or 2 gets the show sentence, including 0 and indexes out of range.
    default:
        sentence =
            QStringLiteral("Lines show in Japanese as they appear. Listen\u2019s first play is always without text.");
    }
    return sentence + u' ' + romaji;
}

int SettingsPaneModel::textMode() const
{
    // The position of the stored mode in TextModes::allCases, the same order the control's
    // segments use; with no app it reads 0.
    return m_app ? int(TextModes::allCases().indexOf(m_app->settings().textMode)) : 0;
}

void SettingsPaneModel::setTextMode(int mode)
{
    // An index out of range is dropped, not clamped. The whole Settings is copied and rewritten,
    // so the other fields keep their stored values.
    if (!m_app || mode < 0 || mode >= TextModes::allCases().size()) return;
    Settings settings = m_app->settings();
    settings.textMode = TextModes::allCases()[mode];
    m_app->setSettings(settings);
}

bool SettingsPaneModel::cantTalk() const
{
    return m_app && m_app->settings().cantTalk;
}

void SettingsPaneModel::setCantTalk(bool on)
{
    if (!m_app) return;
    Settings settings = m_app->settings();
    settings.cantTalk = on;
    m_app->setSettings(settings);
}

bool SettingsPaneModel::tapToTalk() const
{
    return m_app && m_app->settings().tapToTalk;
}

void SettingsPaneModel::setTapToTalk(bool on)
{
    if (!m_app) return;
    Settings settings = m_app->settings();
    settings.tapToTalk = on;
    m_app->setSettings(settings);
}

int SettingsPaneModel::talkLevel() const
{
    // The && is evaluated before the ?:, so no app and every level but open read as 0.
    return m_app && m_app->settings().talkLevel == TalkLevel::open ? 1 : 0;
}

void SettingsPaneModel::setTalkLevel(int level)
{
    // Only 0 and 1 are accepted; 2 is ignored rather than treated as open.
    if (!m_app || level < 0 || level > 1) return;
    Settings settings = m_app->settings();
    settings.talkLevel = level == 1 ? TalkLevel::open : TalkLevel::beginner;
    m_app->setSettings(settings);
}

bool SettingsPaneModel::noMicrophone() const
{
    // Nothing to ask for without an input device: the desktop's only reason for a
    // microphone that isn't allowed yet.
    if (!m_app || m_app->micStatus() != MicStatus::undetermined) return false;
    // Without a watch the device list can't be known, so the row keeps its ordinary undetermined
    // wording.
    const InputDeviceWatch* watch = InputDeviceWatch::of(*m_app);
    return watch && watch->devices().ids().isEmpty();
}

QString SettingsPaneModel::micStatusWord() const
{
    if (noMicrophone()) return QStringLiteral("No microphone connected");
    // With no app the status counts as undetermined, which gives "Not asked yet".
    switch (m_app ? m_app->micStatus() : MicStatus::undetermined) {
    case MicStatus::undetermined:
        return QStringLiteral("Not asked yet");
    case MicStatus::granted:
        return QStringLiteral("Allowed");
    case MicStatus::denied:
        return QStringLiteral("Not allowed");
    }
    // Reached only by a status value outside the three named cases.
    return {};
}

QString SettingsPaneModel::micButton() const
{
    // This system has no privacy pane to send the learner to, so a refused microphone
    // has no button.
    if (noMicrophone()) return QStringLiteral("Check again");
    // Granted and denied both give an empty string, which the view reads as no button.
    return m_app && m_app->micStatus() == MicStatus::undetermined ? QStringLiteral("Allow the microphone") : QString();
}

void SettingsPaneModel::requestMicrophone()
{
    // The task runs on the app's scheduler, and this call returns before the system answers.
    if (m_app) startTask(m_app->scheduler(), askForMicrophone(m_app));
}

Async<> SettingsPaneModel::askForMicrophone(QPointer<AppModel> app)
{
    if (!app) co_return;
    (void)co_await app->microphone().request();
    if (app) app->setMicStatus(app->microphone().status());
}

bool SettingsPaneModel::checkMySpeech() const
{
    return m_app && m_app->consent().speech == DataConsent::Answer::agreed;
}

void SettingsPaneModel::setCheckMySpeech(bool on)
{
    if (!m_app) return;
    DataConsent consent = m_app->consent();
    // Switching off stores declined, so a question that was never answered becomes an explicit
    // refusal.
    consent.speech = on ? DataConsent::Answer::agreed : DataConsent::Answer::declined;
    m_app->setConsent(consent);
}

bool SettingsPaneModel::talkWithPartner() const
{
    return m_app && m_app->consent().talk == DataConsent::Answer::agreed;
}

void SettingsPaneModel::setTalkWithPartner(bool on)
{
    if (!m_app) return;
    DataConsent consent = m_app->consent();
    consent.talk = on ? DataConsent::Answer::agreed : DataConsent::Answer::declined;
    m_app->setConsent(consent);
}

QString SettingsPaneModel::speakingFooter()
{
    static const QString text = QStringLiteral(
        "Can\u2019t talk right now turns every speaking item into say it in your head, then reveal; your progress "
        "counts the same. Click to talk starts on one click of the talk button and stops on the next, instead of "
        "holding it. Holding Space works either way.");
    return text;
}

QString SettingsPaneModel::talkFooter()
{
    return QStringLiteral("Beginner: short replies, and two or three lines you could say. Open: the partner talks at "
                          "natural length, with no suggestions.");
}

QString SettingsPaneModel::speechDetail()
{
    return DataConsent::speechDetail();
}
QString SettingsPaneModel::speechSummary()
{
    return DataConsent::speechSummary();
}
QString SettingsPaneModel::speechPromise()
{
    return DataConsent::speechPromise();
}
QString SettingsPaneModel::talkDetail()
{
    return DataConsent::talkDetail();
}
QUrl SettingsPaneModel::privacyPage()
{
    return DataConsent::privacyPage();
}

double SettingsPaneModel::scrollShowing(double contentY, double viewport, double content, double top, double bottom)
{
    double y = contentY;
    // First brings the bottom, plus margin, inside the viewport, then the top, so a span taller
    // than the viewport shows its top. Example: contentY 0, viewport 300, span 350 to 400 gives y
    // = 412 - 300 = 112; the top test 338 < 112 fails, so the result is 112.
    if (bottom + revealMargin > y + viewport) y = bottom + revealMargin - viewport;
    if (top - revealMargin < y) y = top - revealMargin;
    // When the content is shorter than the viewport, the upper bound is 0, so the pane stays at
    // the top.
    return std::clamp(y, 0.0, std::max(0.0, content - viewport));
}

double SettingsPaneModel::scrollShowing(QQuickItem* pane, QQuickItem* focused) const
{
    if (!pane) return 0;
    const double contentY = pane->property("contentY").toDouble();
    auto* content = pane->property("contentItem").value<QQuickItem*>();
    // With no focused item, no content item, or a control outside the content, the current
    // position is returned unchanged.
    if (!focused || !content || !content->isAncestorOf(focused)) return contentY;
    // Maps the control's own rectangle into content coordinates, the frame that contentY measures
    // in.
    const QRectF frame = focused->mapRectToItem(content, QRectF(0, 0, focused->width(), focused->height()));
    return scrollShowing(contentY, pane->height(), pane->property("contentHeight").toDouble(), frame.top(),
                         frame.bottom());
}
