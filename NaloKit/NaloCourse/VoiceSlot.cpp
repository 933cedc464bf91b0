/*
 * Converts voice slots to and from their names through the voiceSlotNames table alone.
 */
#include "VoiceSlot.h"

QString rawValue(VoiceSlot value)
{
    return voiceSlotNames.name(value);
}

std::optional<VoiceSlot> voiceSlotFromRawValue(QStringView raw)
{
    return voiceSlotNames.value(raw);
}

const QList<VoiceSlot>& allVoiceSlots()
{
    static const QList<VoiceSlot> all = voiceSlotNames.values();
    return all;
}
