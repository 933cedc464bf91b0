#include "NaloApp.h"

#include "AppServices.h"
#include "AppWindow.h"
#include "FFmpegLibrary.h"
#include "FileUserDefaults.h"
#include "GraphicsWarmUp.h"
#include "InputDeviceWatch.h"
#include "LearnerUmask.h"
#include "NaloCourse.h"
#include "OutputSilence.h"
#include "PrivateFolder.h"
#include "ProgressStore.h"
#include "SingleInstance.h"
#include "SoundPalette.h"
#include "StagingFolder.h"
#include "TakeStore.h"
#include "UpdatesModel.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QSysInfo>

#include <cstdio>
#include <cstdlib>

NaloApp::Places NaloApp::standardPlaces(const QProcessEnvironment& environment)
{
    return {FileUserDefaults::defaultPath(environment), ProgressStore::standard(environment),
            TakeStore::defaultDirectory(environment)};
}

NaloApp::NaloApp(const LaunchOptions& options, const CourseBundle& bundle, const Places& places, Scheduler& scheduler,
                 AudioSession& audio, std::shared_ptr<AudioSink> output)
    : NaloApp(options, loadBundledCourse(bundle), bundle, places, scheduler, audio, std::move(output))
{}

NaloApp::NaloApp(const LaunchOptions& options, Course course, const CourseBundle& bundle, const Places& places,
                 Scheduler& scheduler, AudioSession& audio, std::shared_ptr<AudioSink> output)
{
    // A save cut short (the process killed, the computer off) leaves its new file beside
    // the old one; nothing else ever removes it. A run that doesn't save leaves it too.
    auto defaults = std::make_unique<FileUserDefaults>(
        places.defaults, places.saves ? FileUserDefaults::Writes::allowed : FileUserDefaults::Writes::never);
    defaults->removeLeftovers();
    m_defaults = std::move(defaults);
    ProgressStore store{places.progress.value_or(QString()), {}, places.saves};
    store.removeLeftovers();
    StagingFolder::removeLeftovers(StagingFolder::defaultPath());
    TakeStore takes(places.takes);
    AppServices services =
        makeAppServices(options, *m_defaults, std::move(takes),
                        AppModel::Platform{scheduler, audio, std::move(output), CourseAudio(bundle)});
    services.updates = UpdatesModel::live(*m_defaults);
    m_model = std::make_unique<AppModel>(options, std::move(course), *m_defaults, std::move(store), Calendar::system(),
                                         &Date::now, std::move(services));
    m_watchInputs = m_model->recorder().source().kind == Recorder::Source::Kind::microphone;
}

NaloApp::~NaloApp() = default;

QString NaloApp::courseFailureMessage(const CourseLoader::Error& error)
{
    return QStringLiteral("The bundled course is missing or could not be read: ") + CourseLoader::message(error);
}

Course NaloApp::loadBundledCourse(const CourseBundle& bundle)
{
    auto course = CourseLoader::load(bundle);
    if (!course) stopForCourse(course.error());
    return std::move(*course);
}

QString NaloApp::secondStartMessage(SingleInstance::Answer answer)
{
    switch (answer) {
    case SingleInstance::Answer::cameForward:
        return QStringLiteral("Amvi is already running: its window has been brought forward.");
    case SingleInstance::Answer::notAnswering:
        return QStringLiteral("Amvi is already running, but it is not answering.");
    case SingleInstance::Answer::unreachable:
        break;
    }
    return QStringLiteral("Amvi is already running, but its window could not be brought forward.");
}

QString NaloApp::noLockMessage()
{
    return QStringLiteral("Amvi could lock neither its data folder nor its runtime folder, so it can't make sure "
                          "that no other Amvi is using your progress: nothing is saved this run.");
}

void NaloApp::stopForCourse(const CourseLoader::Error& error)
{
    std::fprintf(stderr, "%s\n", qUtf8Printable(courseFailureMessage(error)));
    std::fflush(stderr);
    // Nothing has been written yet, and nothing may be: stop without unwinding.
    std::_Exit(EXIT_FAILURE);
}

void NaloApp::keepFilesPrivate()
{
    // What Qt writes on the program's behalf (its QML and shader caches, which the next
    // start loads and runs) and every folder made on the way follows the umask: under a
    // loose one they would be open to every local user. The learner's files are theirs.
    // The learner's own umask is remembered for the copies they save elsewhere.
    LearnerUmask::tighten(077);
    // The program's folders in the cache folder left open by an earlier run, or by hand,
    // are closed up before anything is written there: its own (Qt's QML cache), the one
    // where Qt keeps the shader binaries of the user's programs, and the interface sounds'.
    const QString shaders = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                            + QStringLiteral("/qtshadercache-") + QSysInfo::buildAbi();
    for (const QString& folder :
         {QStandardPaths::writableLocation(QStandardPaths::CacheLocation), shaders, SoundPalette::cacheDirectory()})
        (void)PrivateFolder::open(folder, false);
}

QQuickWindow* NaloApp::show(QQmlApplicationEngine& engine)
{
    QQuickWindow* window = AppWindow::show(engine, *m_model);
    if (!window) return nullptr;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, m_model.get(),
        [model = m_model.get(), watchInputs = m_watchInputs] {
            FFmpegLibrary::preload();
            if (watchInputs) InputDeviceWatch::watch(*model, InputDevices::system());
        },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    return window;
}

int NaloApp::run(int argc, char* argv[])
{
    // A relative runtime folder is invalid by the base-directory rules, but Qt takes it
    // from the current folder, and makes it there: a folder of the learner's would get
    // the program's socket, and starts from two folders would not find each other. Without
    // it, Qt, the lock and the takes all use their private fallbacks.
    if (const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR"); !runtime.isEmpty() && !runtime.startsWith('/'))
        qunsetenv("XDG_RUNTIME_DIR");
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("amvi"));
    QGuiApplication::setDesktopFileName(QStringLiteral("amvi"));

    // The course before anything else: when it can't be read the program stops here,
    // and nothing (lock, data folder, sound server connection) may have been made yet.
    const LaunchOptions options = LaunchOptions::current();
    const std::optional<CourseBundle> bundle = NaloCourse::findBundle(NaloCourse::bundleLocations());
    if (!bundle)
        stopForCourse(CourseLoader::Refusal{CourseLoader::LoadError::missing, QStringLiteral("NaloKit_NaloCourse.bundle"), {}});
    Course course = loadBundledCourse(*bundle);
    keepFilesPrivate();
    const GraphicsWarmUp graphics;

    Places places = standardPlaces();
    // The lock is held where the progress is, and in the runtime folder, where the takes are.
    SingleInstance instance(SingleInstance::standardFolder(),
                            places.progress ? QFileInfo(*places.progress).absolutePath() : QString());
    switch (instance.acquire()) {
    case SingleInstance::Outcome::acquired:
        break;
    case SingleInstance::Outcome::unavailable:
        // Two programs on one progress file would each save over the other's work: a start
        // that can't rule that out writes neither the progress nor the settings, and the
        // window says that the progress can't be saved.
        std::fprintf(stderr, "%s\n", qUtf8Printable(noLockMessage()));
        places.saves = false;
        break;
    case SingleInstance::Outcome::heldByAnother:
        // A start that shows nothing must say why, at least to whoever started it. The
        // answer is waited for on the event loop, which serves the socket.
        startTask(Scheduler::monotonic(), [&instance]() -> Async<> {
            const SingleInstance::Answer answer = co_await instance.askRunningToComeForward(Scheduler::monotonic());
            std::fprintf(stderr, "%s\n", qUtf8Printable(secondStartMessage(answer)));
            QCoreApplication::exit(answer == SingleInstance::Answer::cameForward ? EXIT_SUCCESS : EXIT_FAILURE);
        });
        return QGuiApplication::exec();
    }

    // The sound output's state arrives from the sound server some time after the monitor
    // connects: start it now, so that the first lesson already gets a real answer.
    (void)OutputSilence::shared();

    NaloApp app(options, std::move(course), *bundle, places, Scheduler::monotonic(), AudioSession::shared(),
                AudioSink::system());
    QQmlApplicationEngine engine;
    QQuickWindow* window = app.show(engine);
    if (!window) return EXIT_FAILURE;

    QObject::connect(&instance, &SingleInstance::comeForwardRequested, window, [window] {
        window->show();
        window->raise();
        window->requestActivate();
    });
    QObject::connect(&application, &QGuiApplication::applicationStateChanged, &app.model(),
                     &AppModel::scenePhaseChanged);
    return QGuiApplication::exec();
}
