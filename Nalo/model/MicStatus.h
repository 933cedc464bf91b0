#pragma once
#include "EnumNames.h"

#include <QString>

#include <optional>

// The permission to record: not asked yet, allowed, or refused.
enum class MicStatus { undetermined, granted, denied };

inline constexpr auto micStatusNames = makeEnumNames<MicStatus>(
    "a microphone status",
    {{MicStatus::undetermined, u"undetermined"}, {MicStatus::granted, u"granted"}, {MicStatus::denied, u"denied"}});

namespace MicStatuses {

QString rawValue(MicStatus status);
// Exactly "undetermined", "granted" or "denied".
std::optional<MicStatus> fromRawValue(const QString& raw);

}
