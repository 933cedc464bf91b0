/*
 * Builds the single UpdateBuild from compile-time macros. Empty strings are the default; the
 * default host lies under the reserved ".invalid" domain.
 */
#include "UpdateBuild.h"

#include "AppcastParser.h"

#ifndef NALO_SHORT_VERSION
// An empty build number gives no currentBuild, which makes footerText say the build makes no
// checks.
#define NALO_SHORT_VERSION ""
#endif
#ifndef NALO_BUILD_NUMBER
#define NALO_BUILD_NUMBER ""
#endif
#ifndef NALO_UPDATE_HOST
#define NALO_UPDATE_HOST "amvi.invalid"
#endif
#ifndef NALO_UPDATE_PUBLIC_KEY
#define NALO_UPDATE_PUBLIC_KEY ""
#endif

const UpdateBuild& UpdateBuild::current()
{
    // Built once, on the first call, and shared afterwards.
    static const UpdateBuild build{QStringLiteral(NALO_SHORT_VERSION), QStringLiteral(NALO_BUILD_NUMBER),
                                   QStringLiteral(NALO_UPDATE_HOST), QStringLiteral(NALO_UPDATE_PUBLIC_KEY)};
    return build;
}

QString UpdateBuild::versionLine() const
{
    if (buildNumber.isEmpty()) return shortVersion;
    // For example "1.4.2" and "57" give "1.4.2 (57)".
    return shortVersion + QStringLiteral(" (") + buildNumber + u')';
}

std::optional<qint64> UpdateBuild::currentBuild() const
{
    return AppcastParser::readDecimal(buildNumber);
}

QString UpdateBuild::footerText() const
{
    // A placeholder site would be named here otherwise.
    if (!currentBuild()) return QStringLiteral("This build of Amvi does not check for updates.");
    return QStringLiteral("Updates come only from ") + site().displayAddress()
           + QStringLiteral(" and are checked against Amvi’s signature before they install.");
}
