#include "TextMode.h"

namespace TextModes {

const QList<TextMode>& allCases()
{
    static const QList<TextMode> cases = textModeNames.values();
    return cases;
}

QString rawValue(TextMode mode)
{
    return textModeNames.name(mode);
}

std::optional<TextMode> fromRawValue(const QString& raw)
{
    return textModeNames.value(raw);
}

}
