#pragma once
#include <QList>
#include <QtGlobal>

// The verdict of one comparison. `close` carries the indices of the expected
// markup words that came out differently (ascending, no repeats).
struct HeardResult {
    // The order of the cases is part of the value.
    enum class Kind : quint8 { close, understood, notUnderstood };

    Kind kind = Kind::notUnderstood;
    // Empty except for `close`.
    QList<qint64> mismatches;

    static HeardResult close(QList<qint64> mismatches) { return {Kind::close, std::move(mismatches)}; }
    static HeardResult understood() { return {Kind::understood, {}}; }
    static HeardResult notUnderstood() { return {Kind::notUnderstood, {}}; }

    bool isClose() const { return kind == Kind::close; }
    bool isUnderstood() const { return kind == Kind::understood; }
    bool isNotUnderstood() const { return kind == Kind::notUnderstood; }

    friend bool operator==(const HeardResult&, const HeardResult&) = default;
};
