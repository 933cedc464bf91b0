#pragma once
#include "Async.h"
#include "UpdateBuild.h"
#include "UpdateChecks.h"
#include "UpdateController.h"
#include "UserDefaults.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The update state as the settings section and the menu show it, the switch for
// automatic checks, and what the learner can do: check now, install. Main thread.
class UpdatesModel : public UpdateChecks {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made once by the app model")
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusChanged)
    // The status is in the primary text colour (an update ready to install).
    Q_PROPERTY(bool statusPrimary READ canInstall NOTIFY statusChanged)
    Q_PROPERTY(bool checking READ checking NOTIFY statusChanged)
    Q_PROPERTY(bool canInstall READ canInstall NOTIFY statusChanged)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY statusChanged)
    Q_PROPERTY(QString menuItemText READ menuItemText NOTIFY statusChanged)
    Q_PROPERTY(bool menuItemEnabled READ menuItemEnabled NOTIFY statusChanged)
    Q_PROPERTY(bool automatic READ automatic WRITE setAutomatic NOTIFY automaticChanged)
public:
    // The program's model, with the live checker, transport and scheduler; none when the
    // build number does not read as an integer (the program then runs without checks).
    static std::unique_ptr<UpdatesModel> live(UserDefaults& defaults);
    static std::unique_ptr<UpdatesModel> live(UserDefaults& defaults, const UpdateBuild& build);

    explicit UpdatesModel(std::unique_ptr<UpdateController> controller, QObject* parent = nullptr);
    ~UpdatesModel() override;

    UpdateController& controller() const { return *m_controller; }
    const UpdateState& state() const { return m_state; }

    QString statusText() const;
    bool checking() const { return m_state.kind == UpdateState::Kind::checking; }
    bool canInstall() const { return m_controller->canInstall(); }
    QString buttonText() const;
    QString menuItemText() const;
    bool menuItemEnabled() const { return !checking(); }
    bool automatic() const { return m_automatic; }
    void setAutomatic(bool on);

    // Waits for the controller's check (a new one, or the one running).
    Async<> checkNow();
    // The once-a-day rule, for the automatic evaluation of the app and its root view.
    Async<> evaluate() override;

    // For the button and the menu: starts a main-thread task running checkNow.
    Q_INVOKABLE void startCheckNow();
    // Opens the staged package with the desktop's installer when it still verifies.
    Q_INVOKABLE void install();

signals:
    void statusChanged();
    void automaticChanged();

private:
    std::unique_ptr<UpdateController> m_controller;
    UpdateState m_state;
    bool m_automatic = true;
};
