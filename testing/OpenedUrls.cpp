/*
 * Registers this object as the desktop handler for one scheme while it lives, so opened URLs reach
 * its open slot.
 */
#include "OpenedUrls.h"

#include <QDesktopServices>

OpenedUrls::OpenedUrls(const QString& scheme) : m_scheme(scheme)
{
    QDesktopServices::setUrlHandler(scheme, this, "open");
}

OpenedUrls::~OpenedUrls()
{
    QDesktopServices::unsetUrlHandler(m_scheme);
}
