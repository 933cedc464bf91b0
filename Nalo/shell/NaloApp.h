#pragma once
#include "AppModel.h"
#include "CourseBundle.h"
#include "CourseLoader.h"
#include "LaunchOptions.h"
#include "Scheduler.h"
#include "SingleInstance.h"
#include "UserDefaults.h"

#include <QProcessEnvironment>
#include <QString>

#include <memory>
#include <optional>

class QQmlApplicationEngine;
class QQuickWindow;

// The program: loads the course once, builds the one app model on the user's files and
// opens the window.
class NaloApp {
public:
    // Where the program keeps its files.
    struct Places {
        QString defaults;                 // the user defaults file
        std::optional<QString> progress;  // the progress file; none when there is no data folder
        QString takes;                    // the take folder
        // False when this run could not make sure that no other program uses the progress
        // and the settings: they are read, kept in memory and never written.
        bool saves = true;
    };
    static Places standardPlaces(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

    // In this order: the launch options, the course (the program stops when it can't be
    // read, before anything is written), the user defaults, the progress store (both
    // rid of what saves cut short left, as is the update staging folder), the take
    // store, the calendar, and the app model on the wall clock, with the course's
    // recordings in the same bundle. `scheduler` and `audio` must outlive it.
    NaloApp(const LaunchOptions& options, const CourseBundle& bundle, const Places& places, Scheduler& scheduler,
            AudioSession& audio, std::shared_ptr<AudioSink> output);
    // The same with the course of `bundle` loaded already.
    NaloApp(const LaunchOptions& options, Course course, const CourseBundle& bundle, const Places& places,
            Scheduler& scheduler, AudioSession& audio, std::shared_ptr<AudioSink> output);
    ~NaloApp();

    AppModel& model() const { return *m_model; }

    // Opens the window as AppWindow::show() does; once its first frame is up, starts what can
    // wait for it: opening FFmpeg in the background, and the watch on the desktop's
    // microphones, whose sound server connection would otherwise hold up the first frame.
    QQuickWindow* show(QQmlApplicationEngine& engine);

    // The course of the bundle; prints the failure and stops the program when the
    // course is missing or can't be read.
    static Course loadBundledCourse(const CourseBundle& bundle);
    static QString courseFailureMessage(const CourseLoader::Error& error);
    // What a second start says before it leaves, after the running program's answer.
    static QString secondStartMessage(SingleInstance::Answer answer);
    // What a start says that can lock neither the data folder nor the runtime folder, and
    // so can't tell whether another program is using the learner's files: it runs without
    // saving them.
    static QString noLockMessage();

    // Makes everything the process writes from now on its user's alone (the umask gains
    // 077) and closes up the program's folders in the cache folder: its own and the shader
    // cache, where Qt keeps what the next start loads and runs, and the interface sounds'.
    // Needs the application's name.
    static void keepFilesPrivate();

    // The process: the course, then one process per user, then the window until the
    // program quits. Without a readable course it stops before anything touches the
    // disk or the sound server; without any lock it runs with the learner's files read
    // and never written, and says so in the window.
    static int run(int argc, char* argv[]);

private:
    // Prints the fatal course message and ends the process at once.
    [[noreturn]] static void stopForCourse(const CourseLoader::Error& error);

    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<AppModel> m_model;
    bool m_watchInputs = false;
};
