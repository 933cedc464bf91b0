#pragma once
#include "Async.h"
#include "UserDefaults.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The update state shown by the settings and the menu, and the once-a-day check.
class UpdatesModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made once by the app model")
public:
    // The model on the given user defaults; none when the program can't check for
    // updates. This program has no build number to compare with an update feed, so it
    // runs without update checks: there is never a model yet.
    static std::unique_ptr<UpdatesModel> live(UserDefaults& defaults);

    // The once-a-day check: runs a check that is due, otherwise schedules the next one.
    Async<> evaluate();

private:
    UpdatesModel() = default;
};
