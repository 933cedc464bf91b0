#pragma once
#include "AppModel.h"
#include "Async.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The settings sheet's controls, each bound two ways to the app model: the text mode
// and romaji, the speaking switches, the Talk level, the microphone row and the two
// consent answers. Every change goes through the app model's setters, which store it.
class SettingsPaneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppModel* app READ app WRITE setApp NOTIFY appChanged)
    // Index in the text modes: show, after first listen, ear only.
    Q_PROPERTY(int textMode READ textMode WRITE setTextMode NOTIFY settingsChanged)
    Q_PROPERTY(bool cantTalk READ cantTalk WRITE setCantTalk NOTIFY settingsChanged)
    Q_PROPERTY(bool tapToTalk READ tapToTalk WRITE setTapToTalk NOTIFY settingsChanged)
    // 0 beginner, 1 open.
    Q_PROPERTY(int talkLevel READ talkLevel WRITE setTalkLevel NOTIFY settingsChanged)
    Q_PROPERTY(QString textFooter READ textFooter NOTIFY settingsChanged)
    Q_PROPERTY(QString micStatusWord READ micStatusWord NOTIFY micChanged)
    // Empty when the status has no button.
    Q_PROPERTY(QString micButton READ micButton NOTIFY micChanged)
    Q_PROPERTY(bool checkMySpeech READ checkMySpeech WRITE setCheckMySpeech NOTIFY consentChanged)
    Q_PROPERTY(bool talkWithPartner READ talkWithPartner WRITE setTalkWithPartner NOTIFY consentChanged)
    Q_PROPERTY(QString speakingFooter READ speakingFooter CONSTANT)
    Q_PROPERTY(QString talkFooter READ talkFooter CONSTANT)
    Q_PROPERTY(QString speechDetail READ speechDetail CONSTANT)
    Q_PROPERTY(QString speechSummary READ speechSummary CONSTANT)
    Q_PROPERTY(QString speechPromise READ speechPromise CONSTANT)
    Q_PROPERTY(QString talkDetail READ talkDetail CONSTANT)
    Q_PROPERTY(QUrl privacyPage READ privacyPage CONSTANT)
public:
    using QObject::QObject;

    // The footer of the text section for a text mode (by index): its sentence, a
    // space, and the romaji sentence.
    static QString textFooter(int textMode);

    AppModel* app() const { return m_app; }
    void setApp(AppModel* app);
    int textMode() const;
    void setTextMode(int mode);
    bool cantTalk() const;
    void setCantTalk(bool on);
    bool tapToTalk() const;
    void setTapToTalk(bool on);
    int talkLevel() const;
    void setTalkLevel(int level);
    QString textFooter() const { return textFooter(textMode()); }
    // The status is undetermined because the computer has no audio input at all.
    bool noMicrophone() const;
    QString micStatusWord() const;
    QString micButton() const;
    bool checkMySpeech() const;
    void setCheckMySpeech(bool on);
    bool talkWithPartner() const;
    void setTalkWithPartner(bool on);
    static QString speakingFooter();
    static QString talkFooter();
    static QString speechDetail();
    static QString speechSummary();
    static QString speechPromise();
    static QString talkDetail();
    static QUrl privacyPage();

    // The microphone row's button: asks for the permission when it was never asked, or
    // looks for a microphone again when there was none.
    Q_INVOKABLE void requestMicrophone();

    // The room kept around a control scrolled into view.
    static constexpr double revealMargin = 12;
    // The scroll position of a pane (`viewport` high over `content`, now at `contentY`)
    // that shows the span from `top` to `bottom` of its content with `revealMargin`
    // around it, moving as little as it can: the keyboard reaching a control scrolls it
    // into view.
    static double scrollShowing(double contentY, double viewport, double content, double top, double bottom);
    // The same for the Flickable `pane` and the control `focused`; where `focused` is not
    // in the pane, the pane stays where it is.
    Q_INVOKABLE double scrollShowing(QQuickItem* pane, QQuickItem* focused) const;

signals:
    void appChanged();
    void settingsChanged();
    void micChanged();
    void consentChanged();

private:
    static Async<> askForMicrophone(QPointer<AppModel> app);

    QPointer<AppModel> m_app;
};
