#include "MicStatus.h"

namespace MicStatuses {

QString rawValue(MicStatus status)
{
    switch (status) {
    case MicStatus::undetermined: return QStringLiteral("undetermined");
    case MicStatus::granted: return QStringLiteral("granted");
    case MicStatus::denied: return QStringLiteral("denied");
    }
    return {};
}

std::optional<MicStatus> fromRawValue(const QString& raw)
{
    for (const MicStatus status : {MicStatus::undetermined, MicStatus::granted, MicStatus::denied})
        if (rawValue(status) == raw) return status;
    return std::nullopt;
}

}
