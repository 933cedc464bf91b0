#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// Start-up test switches: screenshot scenes, scripted services, a fresh start, demo
// states and walk-throughs. The program never sets any: the process arguments are
// discarded, so every run behaves normally. Tests build records of their own.
struct LaunchOptions {
    bool mute = false;
    std::optional<QString> screen;
    std::optional<QString> demo;
    std::optional<QString> fakeHeard;
    std::optional<QUrl> backend;
    bool fresh = false;
    std::optional<QUrl> injectTake;
    std::optional<QString> mic;
    std::optional<QString> window;
    bool walk = false;
    std::optional<double> volume;
    std::optional<qint64> walkStop;
    std::optional<QString> walkKey;
    std::optional<QString> walkPath;
    std::optional<QString> lesson;
    std::optional<QString> consent;
    std::optional<QString> scene;
    bool fakeTalk = false;
    std::optional<QString> demoPlace;
    std::optional<qint64> item;

    LaunchOptions() = default;
    // The arguments change nothing.
    explicit LaunchOptions(const QStringList& arguments);

    // The process's record, made once on first use.
    static const LaunchOptions& current();

    friend bool operator==(const LaunchOptions&, const LaunchOptions&) = default;
};
