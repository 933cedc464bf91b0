/*
 * One compile-time version number, a 64-bit integer, in its own namespace.
 */
#pragma once
#include <QtGlobal>

namespace NaloMemoryInfo {
inline constexpr qint64 version = 1;
}
