/*
 * Assembles the live update stack and exposes it to QML. live() fills an UpdateChecker from the
 * build's site, key and staging folder, and wraps its check, the clock, a timer, the desktop
 * opener and a re-verification in controller actions. The model keeps its own copies of the
 * controller's state and the automatic switch, and emits statusChanged or automaticChanged only
 * when they change. Button, menu and switch calls go to the controller, with tasks started on its
 * scheduler that hold a QPointer and skip a destroyed controller.
 */
#include "UpdatesModel.h"

#include "AppcastParser.h"
#include "NetworkUpdateTransport.h"
#include "StagingFolder.h"
#include "UpdateChecker.h"

#include <QDesktopServices>
#include <QFileInfo>

std::unique_ptr<UpdatesModel> UpdatesModel::live(UserDefaults& defaults)
{
    return live(defaults, UpdateBuild::current());
}

std::unique_ptr<UpdatesModel> UpdatesModel::live(UserDefaults& defaults, const UpdateBuild& build)
{
    const auto currentBuild = build.currentBuild();
    // A build number that does not read as an integer yields no model at all.
    if (!currentBuild) return nullptr;

    UpdateChecker checker;
    checker.site = build.site();
    checker.feedURL = checker.site.appcast();
    checker.currentBuild = *currentBuild;
    checker.systemVersion = SystemVersion::current();
    // Network waits run on the monotonic scheduler, while the daily timer below sleeps on
    // boottime.
    checker.transport = std::make_shared<NetworkUpdateTransport>(checker.site, Scheduler::monotonic());
    checker.stagingDirectory = StagingFolder::defaultPath();
    // An undecodable key leaves the checks running; every package then fails to verify.
    checker.publicKey = UpdatePublicKey::fromBase64(build.publicKey);

    Scheduler& boottime = Scheduler::boottime();
    UpdateController::Actions actions;
    // The checker is captured by value, so each check gets its own copy while the transport is
    // shared.
    actions.check = [checker] { return UpdateChecker::check(checker); };
    actions.now = &Date::now;
    // The scheduler is captured by reference and must outlive every timer scheduled through it.
    actions.schedule = [&boottime](Date date, std::function<void()> action) {
        scheduleOnMainThread(boottime, &Date::now, date, std::move(action));
    };
    // The desktop's package installer takes over; what it does is not looked at. False
    // only when the desktop has no opener at all (no xdg-open or the like).
    actions.open = [](const QString& package) { return QDesktopServices::openUrl(QUrl::fromLocalFile(package)); };
    // The folder and key are copied into the lambda, so verification does not depend on the
    // checker.
    actions.verify = [folder = checker.stagingDirectory, key = checker.publicKey](const QString& package,
                                                                                  const AppcastItem& item) {
        const QFileInfo file(package);
        // The package's directory must equal the staging folder once both are made absolute, so a
        // path elsewhere fails before anything is read.
        if (QFileInfo(file.path()).absoluteFilePath() != QFileInfo(folder).absoluteFilePath()) return false;
        // Reads the file by name from the folder, passing the length the item declares.
        const auto bytes = StagingFolder::read(folder, file.fileName(), item.length);
        // Both the read and the signature check must succeed.
        return bytes && AppcastParser::verify(*bytes, item, key);
    };
    auto controller = std::make_unique<UpdateController>(std::move(actions), defaults, Scheduler::monotonic());
    return std::make_unique<UpdatesModel>(std::move(controller));
}

UpdatesModel::UpdatesModel(std::unique_ptr<UpdateController> controller, QObject* parent)
    : UpdateChecks(parent),
      m_controller(std::move(controller)),
      m_state(m_controller->state()),
      m_automatic(m_controller->automatic())
{
    connect(m_controller.get(), &UpdateController::stateChanged, this, [this] {
        // Only a real change of the copied state reaches the views.
        if (m_state == m_controller->state()) return;
        m_state = m_controller->state();
        emit statusChanged();
    });
}

UpdatesModel::~UpdatesModel() = default;

QString UpdatesModel::statusText() const
{
    // Only idle has no sentence of its own; there the text follows the switch.
    if (m_state.kind != UpdateState::Kind::idle) return m_state.statusText();
    return m_automatic ? QStringLiteral("Amvi checks for updates once a day.")
                       : QStringLiteral("Amvi checks only when you click Check Now.");
}

QString UpdatesModel::buttonText() const
{
    // Installing hands the package to the desktop's installer; the program does not
    // relaunch itself, so the button promises no relaunch.
    return canInstall() ? QStringLiteral("Install Update…") : QStringLiteral("Check Now");
}

QString UpdatesModel::menuItemText() const
{
    return canInstall() ? QStringLiteral("Install Update…") : QStringLiteral("Check for Updates…");
}

void UpdatesModel::setAutomatic(bool on)
{
    // The setting is stored even when unchanged.
    m_controller->defaults().setBool(UpdateController::automaticKey, on);
    if (m_automatic != on) {
        m_automatic = on;
        emit automaticChanged();
        // The idle sentence depends on the switch, so the status text changes with it.
        if (m_state.kind == UpdateState::Kind::idle) emit statusChanged();
    }
    // Turning checks on evaluates at once. Turning them off cancels no pending timer; when it
    // fires, evaluate returns early, because automatic now reads false.
    if (on) {
        const QPointer<UpdateController> controller(m_controller.get());
        const auto evaluateLater = [controller]() -> Async<> {
            if (controller) co_await controller->evaluate();
        };
        startTask(m_controller->scheduler(), evaluateLater);
    }
}

Async<> UpdatesModel::checkNow()
{
    return m_controller->checkNow();
}

Async<> UpdatesModel::evaluate()
{
    return m_controller->evaluate();
}

void UpdatesModel::startCheckNow()
{
    const QPointer<UpdateController> controller(m_controller.get());
    const auto check = [controller]() -> Async<> {
        if (controller) co_await controller->checkNow();
    };
    startTask(m_controller->scheduler(), check);
}

void UpdatesModel::install()
{
    // The package is opened only when install returned it, that is after it verified again.
    if (const auto package = m_controller->install()) m_controller->open(*package);
}
