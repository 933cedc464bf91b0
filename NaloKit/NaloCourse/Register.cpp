#include "Register.h"

QString rawValue(Register value)
{
    return value == Register::polite ? QStringLiteral("polite") : QStringLiteral("casual");
}

std::optional<Register> registerFromRawValue(QStringView raw)
{
    if (raw == u"polite") return Register::polite;
    if (raw == u"casual") return Register::casual;
    return std::nullopt;
}

JsonResult<Register> JsonCodec<Register>::decode(const QJsonValue& v)
{
    auto raw = JsonCodec<QString>::decode(v);
    if (!raw) return std::unexpected(raw.error());
    if (auto value = registerFromRawValue(*raw)) return *value;
    return std::unexpected(JsonError{QStringLiteral("\"%1\" is not a register").arg(*raw)});
}
