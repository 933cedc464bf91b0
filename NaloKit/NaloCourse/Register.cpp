/*
 * Converts between Register cases and their JSON strings through registerNames.
 */
#include "Register.h"

QString rawValue(Register value)
{
    return registerNames.name(value);
}

std::optional<Register> registerFromRawValue(QStringView raw)
{
    return registerNames.value(raw);
}
