#pragma once
#include <QString>

// What the updates section and the menu show.
struct UpdateState {
    enum class Kind { idle, checking, upToDate, ready, failed };

    Kind kind = Kind::idle;
    QString version;  // ready
    QString package;  // ready: the staged file
    QString message;  // failed

    static UpdateState idle() { return {}; }
    static UpdateState checking() { return {Kind::checking, {}, {}, {}}; }
    static UpdateState upToDate() { return {Kind::upToDate, {}, {}, {}}; }
    static UpdateState ready(QString version, QString package)
    {
        return {Kind::ready, std::move(version), std::move(package), {}};
    }
    static UpdateState failed(QString message) { return {Kind::failed, {}, {}, std::move(message)}; }

    // The sentence for every state but idle, whose text depends on the switch.
    QString statusText() const;

    friend bool operator==(const UpdateState&, const UpdateState&) = default;
};
