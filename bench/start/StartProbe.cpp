// One start for the start-up benchmark: shows a window and, at its first frame, prints
// "frame" and then the resident memory ("rss <kB>"), and quits. "app" starts the program
// as its entry does (an onboarded learner, in user folders of its own, so it opens on the
// Speak home); "bare" shows an empty Qt Quick window for comparison.
#include "AppModel.h"
#include "AudioSession.h"
#include "CourseLoader.h"
#include "FakeAudioSink.h"
#include "FileUserDefaults.h"
#include "GraphicsWarmUp.h"
#include "NaloApp.h"
#include "NaloCourse.h"
#include "TakeStore.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcessEnvironment>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <memory>

Q_IMPORT_QML_PLUGIN(NaloPlugin)

namespace {

qint64 residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Reports the first frame of `window` and ends the program: "frame" the moment it is on
// screen (from the thread that shows it), then "rss <kB>" once the main thread has run
// what the frame set off (the program gives back freed heap memory then).
void reportFirstFrame(QQuickWindow* window)
{
    auto reported = std::make_shared<std::atomic<bool>>(false);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, qApp,
        [reported] {
            if (reported->exchange(true)) return;
            std::printf("frame\n");
            std::fflush(stdout);
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    std::printf("rss %lld\n", residentKilobytes());
                    std::fflush(stdout);
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

}

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QStringLiteral("app");
    QQmlApplicationEngine engine;

    if (mode == QLatin1String("bare")) {
        engine.loadData("import QtQuick\nWindow { width: 1180; height: 780; visible: true; color: \"white\" }");
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
        if (!window) return 1;
        reportFirstFrame(window);
        return QGuiApplication::exec();
    }

    QTemporaryDir home;
    QProcessEnvironment environment;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        environment.insert(QString::fromLatin1(name), home.filePath(QString::fromLatin1(name)));
    const NaloApp::Places places = NaloApp::standardPlaces(environment);
    {
        FileUserDefaults defaults(places.defaults);
        defaults.setBool(QStringLiteral("nalo.onboarded"), true);
    }
    // The build keeps the bundle beside the application's program.
    QStringList locations{QCoreApplication::applicationDirPath()
                          + QStringLiteral("/../Nalo/NaloKit_NaloCourse.bundle")};
    locations.append(NaloCourse::bundleLocations());
    const auto bundle = NaloCourse::findBundle(locations);
    if (!bundle) return 1;
    // In the entry's order: the course, the graphics warm-up, the app.
    Course course = NaloApp::loadBundledCourse(*bundle);
    const GraphicsWarmUp graphics;
    LaunchOptions options;
    options.mic = QStringLiteral("granted");
    Scheduler& scheduler = Scheduler::monotonic();
    AudioSession audio(scheduler);
    NaloApp app(options, std::move(course), *bundle, places, scheduler, audio,
                std::make_shared<FakeAudioSink>(scheduler));
    QQuickWindow* window = app.show(engine);
    if (!window) return 1;
    reportFirstFrame(window);
    return QGuiApplication::exec();
}
