/*
 * Builds the single process record; its fields all keep their defaults.
 */
#include "LaunchOptions.h"

LaunchOptions::LaunchOptions(const QStringList& arguments)
{
    Q_UNUSED(arguments);
}

const LaunchOptions& LaunchOptions::current()
{
    static const LaunchOptions options{QStringList{}};
    return options;
}
