#pragma once
#include <QString>

#include <optional>

// The permission to record: not asked yet, allowed, or refused.
enum class MicStatus { undetermined, granted, denied };

namespace MicStatuses {

QString rawValue(MicStatus status);
// Exactly "undetermined", "granted" or "denied".
std::optional<MicStatus> fromRawValue(const QString& raw);

}
