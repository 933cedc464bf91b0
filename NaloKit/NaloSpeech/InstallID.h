#pragma once
#include "DefaultsStore.h"

#include <QLatin1String>
#include <QString>
#include <QStringView>

// The random identity by which the relay knows this installation, made once and
// kept in the user defaults.
namespace InstallID {

inline constexpr QLatin1String key{"nalo.installID"};

// The stored identifier exactly as stored when it is a UUID in canonical text form;
// otherwise a new lower-case UUID, stored before it is returned.
QString current(DefaultsStore& defaults);

// 36 characters: hexadecimal digits of either case with hyphens after the 8th, 12th,
// 16th and 20th digit.
bool isCanonicalUUID(QStringView text);

}
