#pragma once
#include "EnumNames.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace MicStatuses {
Q_NAMESPACE
QML_ELEMENT

// The permission to record: not asked yet, allowed, or refused. QML reads a case as
// MicStatuses.MicStatus.denied.
enum class MicStatus { undetermined, granted, denied };
Q_ENUM_NS(MicStatus)

}

using MicStatus = MicStatuses::MicStatus;

inline constexpr auto micStatusNames = makeEnumNames<MicStatus>(
    "a microphone status",
    {{MicStatus::undetermined, u"undetermined"}, {MicStatus::granted, u"granted"}, {MicStatus::denied, u"denied"}});

namespace MicStatuses {

QString rawValue(MicStatus status);
// Exactly "undetermined", "granted" or "denied".
std::optional<MicStatus> fromRawValue(const QString& raw);

}
