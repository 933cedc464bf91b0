#pragma once
#include "Async.h"
#include "Heard.h"
#include "RecordedTake.h"

#include <QStringList>

// Turns a recorded take into what was heard. Called on the main thread from a task;
// never fails: every failure is one of the Heard cases. Implementations copy what
// they need when called, so the recognizer itself need not outlive the call.
class Recognizer {
public:
    virtual ~Recognizer() = default;

    virtual Async<Heard> transcribe(RecordedTake take) const = 0;
    virtual Async<bool> isAvailable() const = 0;
    // `expected`: the accepted answers in course markup, for recognizers that use them.
    virtual Async<Heard> transcribe(RecordedTake take, QStringList expected) const = 0;
};
