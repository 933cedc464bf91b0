#include "UpdateBuild.h"

#ifndef NALO_SHORT_VERSION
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
    static const UpdateBuild build{QStringLiteral(NALO_SHORT_VERSION), QStringLiteral(NALO_BUILD_NUMBER),
                                   QStringLiteral(NALO_UPDATE_HOST), QStringLiteral(NALO_UPDATE_PUBLIC_KEY)};
    return build;
}

QString UpdateBuild::versionLine() const
{
    if (buildNumber.isEmpty()) return shortVersion;
    return shortVersion + QStringLiteral(" (") + buildNumber + u')';
}

QString UpdateBuild::footerText() const
{
    return QStringLiteral("Updates come only from ") + site().displayAddress()
           + QStringLiteral(" and are checked against Amvi’s signature before they install.");
}
