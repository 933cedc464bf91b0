/*
 * Converts microphone statuses to and from raw names through micStatusNames.
 */
#include "MicStatus.h"

namespace MicStatuses {

QString rawValue(MicStatus status)
{
    return micStatusNames.name(status);
}

std::optional<MicStatus> fromRawValue(const QString& raw)
{
    return micStatusNames.value(raw);
}

}
