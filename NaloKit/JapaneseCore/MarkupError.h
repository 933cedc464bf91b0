#pragma once
#include <QString>

// Why a markup line was refused. `markup` is always the whole line given to the
// reader, `reason` one of the fixed English messages of the markup reader.
struct MarkupError {
    QString markup;
    QString reason;

    friend bool operator==(const MarkupError&, const MarkupError&) = default;
};
