/*
 * Checks which download URLs an update site accepts and which addresses it derives from its host.
 * The parameterised cases pin the trust rule. Only https is accepted, on the exact host, with no
 * explicit port and no user part. The path must lie strictly inside the downloads folder, with no
 * dot segments, plain or percent-encoded. A query string is allowed and relative URLs are refused.
 * A second test checks the appcast, downloads and display addresses, and that a site built with a
 * port trusts only that port.
 */
#include "UpdateSite.h"

#include <gtest/gtest.h>

namespace {

struct TrustCase {
    const char* url;
    bool trusted;
    // Lets gtest name a failing case by its URL instead of printing its bytes.
    friend void PrintTo(const TrustCase& c, std::ostream* out) { *out << c.url; }
};

class TrustRule : public ::testing::TestWithParam<TrustCase> {};

TEST_P(TrustRule, OnlyTheDownloadsFolderOfTheSite)
{
    const UpdateSite site = UpdateSite::onHost(QStringLiteral("amvi.example"));
    // The URL is printed again on failure, so the message names the case.
    EXPECT_EQ(site.isTrusted(QUrl(QString::fromUtf8(GetParam().url))), GetParam().trusted) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrustRule,
    ::testing::Values(TrustCase{"https://amvi.example/amvi/downloads/Amvi-1.4.2.deb", true},
                      TrustCase{"https://amvi.example/amvi/downloads/sub/Amvi-1.4.2.deb", true},
                      TrustCase{"https://amvi.example/amvi/downloads/Amvi-1.4.2.deb?mirror=2", true},
                      TrustCase{"http://amvi.example/amvi/downloads/Amvi-1.4.2.deb", false},
                      TrustCase{"https://amvi.example:443/amvi/downloads/Amvi-1.4.2.deb", false},
                      TrustCase{"https://user@amvi.example/amvi/downloads/Amvi-1.4.2.deb", false},
                      TrustCase{"https://user:pw@amvi.example/amvi/downloads/Amvi-1.4.2.deb", false},
                      TrustCase{"https://amvi.example/amvi/downloads/../appcast.xml", false},
                      TrustCase{"https://amvi.example/amvi/downloads/./Amvi.deb", false},
                      TrustCase{"https://amvi.example/amvi/downloads/%2e%2e/x.deb", false},
                      TrustCase{"https://amvi.example/amvi/downloadsX/Amvi.deb", false},
                      TrustCase{"https://amvi.example/amvi/downloads", false},
                      TrustCase{"https://amvi.example/amvi/appcast.xml", false},
                      TrustCase{"https://other.example/amvi/downloads/Amvi.deb", false},
                      TrustCase{"https://amvi.example.other/amvi/downloads/Amvi.deb", false},
                      TrustCase{"ftp://amvi.example/amvi/downloads/Amvi.deb", false},
                      TrustCase{"/amvi/downloads/Amvi.deb", false}));

TEST(UpdateSite, Addresses)
{
    const UpdateSite site = UpdateSite::onHost(QStringLiteral("amvi.example"));
    // The appcast sits beside the downloads folder under the same path, and the displayed address
    // drops the scheme and the trailing slash.
    EXPECT_EQ(site.appcast().toString(), QStringLiteral("https://amvi.example/amvi/appcast.xml"));
    EXPECT_EQ(site.downloads().toString(), QStringLiteral("https://amvi.example/amvi/downloads/"));
    EXPECT_EQ(site.displayAddress(), QStringLiteral("amvi.example/amvi"));

    // A test server's site keeps its port, and only that port is trusted.
    const UpdateSite local(QUrl(QStringLiteral("https://127.0.0.1:8443")));
    EXPECT_TRUE(local.isTrusted(QUrl(QStringLiteral("https://127.0.0.1:8443/amvi/downloads/a.deb"))));
    EXPECT_FALSE(local.isTrusted(QUrl(QStringLiteral("https://127.0.0.1/amvi/downloads/a.deb"))));
}

}
