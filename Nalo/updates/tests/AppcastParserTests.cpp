/*
 * Tests the appcast parser, strict decimal reading, package signatures and public-key decoding.
 * The table-driven cases wrap item fragments in a fixed feed, then compare the parsed items as
 * compact summary lines. The other tests check rejection of non-feeds, entity handling, signature
 * and key lengths and encodings, and changed package bytes.
 */
#include "AppcastParser.h"
#include "TestSigning.h"

#include <gtest/gtest.h>

namespace {

// Every case shares this channel, which declares the sparkle prefix the items use.
QByteArray feed(const char* items)
{
    return QByteArray(R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
<channel><title>Channel title</title>)")
           + items + "</channel></rss>";
}

// The items as "build/version/url/length/minimum/title" lines, for short expectations.
std::vector<std::string> summary(const QList<AppcastItem>& items)
{
    std::vector<std::string> lines;
    // A missing minimum system version shows as "-", so that it differs from an empty value.
    for (const AppcastItem& item : items)
        lines.push_back(QStringLiteral("%1/%2/%3/%4/%5/%6")
                            .arg(item.build)
                            .arg(item.shortVersion, item.url.toString())
                            .arg(item.length)
                            .arg(item.minimumSystemVersion.value_or(QStringLiteral("-")), item.title)
                            .toStdString());
    return lines;
}

struct FeedCase {
    const char* name;
    const char* items;
    // The feed text only sets the namespace and channel; each case supplies its own items.
    std::vector<std::string> expected;  // empty: noItems
};

class AppcastFeed : public ::testing::TestWithParam<FeedCase> {};

TEST_P(AppcastFeed, ReadsUsableItems)
{
    const auto items = AppcastParser::parse(feed(GetParam().items));
    // An empty expectation means every item was dropped, and the parser must then report noItems
    // instead of an empty list.
    if (GetParam().expected.empty()) {
        ASSERT_FALSE(items);
        EXPECT_EQ(items.error(), AppcastError::noItems);
        return;
    }
    ASSERT_TRUE(items) << int(items.error());
    EXPECT_EQ(summary(*items), GetParam().expected);
}

// Full trims the title's spaces; AttributesOnly reads "+120" as 120; a missing short version falls
// back to the build, so 42 shows as 42.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppcastFeed,
    ::testing::Values(
        FeedCase{"Full",
                 R"(<item><title> Amvi 1.4.2 </title><sparkle:version>57</sparkle:version>
                    <sparkle:shortVersionString>1.4.2</sparkle:shortVersionString>
                    <sparkle:minimumSystemVersion>12</sparkle:minimumSystemVersion>
                    <enclosure url="https://amvi.invalid/amvi/downloads/Amvi-1.4.2.deb" length="120" sparkle:edSignature="c2ln"/></item>)",
                 {"57/1.4.2/https://amvi.invalid/amvi/downloads/Amvi-1.4.2.deb/120/12/Amvi 1.4.2"}},
        FeedCase{
            "AttributesOnly",
            R"(<item><enclosure url="https://h/a.deb" sparkle:version="13" sparkle:shortVersionString="2.0" length="+120"/></item>)",
            {"13/2.0/https://h/a.deb/120/-/"}},
        FeedCase{"BuildAsVersionWhenNoShortVersion",
                 R"(<item><sparkle:version>42</sparkle:version><enclosure url="https://h/a"/></item>)",
                 {"42/42/https://h/a/0/-/"}},
        FeedCase{
            "ElementBeforeAttributeWins",
            R"(<item><sparkle:version>12</sparkle:version><enclosure url="https://h/a" sparkle:version="13"/></item>)",
            {"12/12/https://h/a/0/-/"}},
        FeedCase{
            "ElementAfterAttributeWins",
            R"(<item><enclosure url="https://h/a" sparkle:version="13"/><sparkle:version>12</sparkle:version></item>)",
            {"12/12/https://h/a/0/-/"}},
        FeedCase{
            "NonNumericElementKeepsAttribute",
            R"(<item><enclosure url="https://h/a" sparkle:version="13"/><sparkle:version>beta</sparkle:version></item>)",
            {"13/13/https://h/a/0/-/"}},
        FeedCase{"NegativeAndSpacedLengths",
                 R"(<item><sparkle:version>1</sparkle:version><enclosure url="https://h/a" length="-5"/></item>
                    <item><sparkle:version>2</sparkle:version><enclosure url="https://h/b" length="12 "/></item>)",
                 {"1/1/https://h/a/-5/-/", "2/2/https://h/b/0/-/"}},
        FeedCase{"TwoEnclosures",
                 R"(<item><enclosure url="https://h/a" length="5" sparkle:version="3" sparkle:shortVersionString="3.0"/>
                    <enclosure url="https://h/b" length="6" sparkle:version="4" sparkle:shortVersionString="4.0"/></item>)",
                 {"3/3.0/https://h/b/6/-/"}},
        FeedCase{
            "CdataJoinsText",
            R"(<item><title>A <![CDATA[& B]]></title><sparkle:version>5</sparkle:version><enclosure url="https://h/a"/></item>)",
            {"5/5/https://h/a/0/-/A & B"}},
        FeedCase{
            "UnsafeVersionsDropped",
            R"(<item><sparkle:version>1</sparkle:version><sparkle:shortVersionString>1.0 beta</sparkle:shortVersionString><enclosure url="https://h/a"/></item>
                    <item><sparkle:version>2</sparkle:version><sparkle:shortVersionString>1.0-2</sparkle:shortVersionString><enclosure url="https://h/a"/></item>
                    <item><sparkle:version>3</sparkle:version><sparkle:shortVersionString>../x</sparkle:shortVersionString><enclosure url="https://h/a"/></item>
                    <item><sparkle:version>4</sparkle:version><sparkle:shortVersionString>ü1</sparkle:shortVersionString><enclosure url="https://h/a"/></item>
                    <item><sparkle:version>5</sparkle:version><enclosure url="https://h/a"/></item>)",
            {"5/5/https://h/a/0/-/"}},
        FeedCase{
            "MissingUrlOrBuildDropped",
            R"(<item><sparkle:version>1</sparkle:version><enclosure length="3"/></item><item><enclosure url="https://h/a"/></item>)",
            {}},
        FeedCase{
            "OtherPrefixYieldsNoBuilds",
            R"(<item xmlns:sp="http://www.andymatuschak.org/xml-namespaces/sparkle"><sp:version>9</sp:version><enclosure url="https://h/a" sp:version="9"/></item>)",
            {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AppcastFeed, RejectsWhatIsNotAFeed)
{
    // Empty data, an unclosed document and plain text all count as malformed, not as a feed
    // without items.
    for (const QByteArray& data : {QByteArray(), QByteArray("<rss><channel>"), QByteArray("not xml at all")}) {
        const auto items = AppcastParser::parse(data);
        ASSERT_FALSE(items) << data.toStdString();
        EXPECT_EQ(items.error(), AppcastError::malformedFeed) << data.toStdString();
    }
}

TEST(AppcastFeed, NeverFetchesAnExternalEntity)
{
    // The entity names a file that exists; its text must not reach the title.
    const QByteArray data = R"(<?xml version="1.0"?>
<!DOCTYPE rss [<!ENTITY secret SYSTEM "file:///etc/hostname">]>
<rss><channel><item><title>&secret;</title><sparkle:version>3</sparkle:version><enclosure url="https://h/a"/></item></channel></rss>)";
    const auto items = AppcastParser::parse(data);
    // Either result passes: the item parsed with an empty title, or the whole feed refused as
    // malformed.
    if (items) {
        ASSERT_EQ(items->size(), 1);
        EXPECT_TRUE(items->first().title.isEmpty());
    } else {
        EXPECT_EQ(items.error(), AppcastError::malformedFeed);
    }
}

TEST(DecimalReading, IsStrict)
{
    // A leading sign is accepted, and the whole qint64 range reads, both ends included.
    EXPECT_EQ(AppcastParser::readDecimal(u"+120"), 120);
    EXPECT_EQ(AppcastParser::readDecimal(u"-5"), -5);
    EXPECT_EQ(AppcastParser::readDecimal(u"9223372036854775807"), std::numeric_limits<qint64>::max());
    EXPECT_EQ(AppcastParser::readDecimal(u"-9223372036854775808"), std::numeric_limits<qint64>::min());
    // Rejected: empty text, a lone sign, spaces on either side, a fraction, hex, one past the
    // maximum, and non-ASCII digits.
    for (const char16_t* text : {u"", u"-", u"+", u"12 ", u" 12", u"1.2", u"0x10", u"9223372036854775808", u"١٢"})
        EXPECT_FALSE(AppcastParser::readDecimal(text)) << QString::fromUtf16(text).toStdString();
}

class PackageSignature : public ::testing::Test {
protected:
    TestSigner signer;
    QByteArray package = QByteArray("a Debian package's bytes").repeated(10);
    // The signer builds an item whose length and signature match these bytes.
    AppcastItem item = signer.item(package, QUrl(QStringLiteral("https://h/amvi/downloads/Amvi-1.4.2.deb")));
};

TEST_F(PackageSignature, AcceptsOnlyTheAnnouncedPackage)
{
    EXPECT_TRUE(AppcastParser::verify(package, item, signer.publicKey()));

    QByteArray changed = package;
    // Flipping one bit of byte 5 must fail, as must a missing key, another signer's key and one
    // appended byte.
    changed[5] = char(changed[5] ^ 1);
    EXPECT_FALSE(AppcastParser::verify(changed, item, signer.publicKey()));
    EXPECT_FALSE(AppcastParser::verify(package, item, std::nullopt));
    EXPECT_FALSE(AppcastParser::verify(package, item, TestSigner(9).publicKey()));
    EXPECT_FALSE(AppcastParser::verify(package + QByteArray("x"), item, signer.publicKey()));

    // An empty package fails even with a signature made over it.
    AppcastItem empty = signer.item({}, item.url);
    EXPECT_FALSE(AppcastParser::verify({}, empty, signer.publicKey()));
}

TEST_F(PackageSignature, RefusesSignaturesThatAreNotExactly64Bytes)
{
    // The raw signature, cut or lengthened below to 63 and 65 bytes.
    const QByteArray raw = QByteArray::fromBase64(item.edSignature.toLatin1());
    const QByteArray longer = raw + QByteArray("x");
    // Also refused: an inner space, a trailing newline, the URL-safe alphabet, an empty text and a
    // non-ASCII character in place of two characters.
    for (const QString& text :
         QStringList{QString::fromLatin1(raw.left(63).toBase64()), QString::fromLatin1(longer.toBase64()),
                     item.edSignature.left(20) + u' ' + item.edSignature.mid(20), item.edSignature + u'\n',
                     QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding)), QString(),
                     // Two bytes in UTF-8 that some libsodium builds read as "//".
                     item.edSignature.left(10) + u'é' + item.edSignature.mid(12)}) {
        AppcastItem changed = item;
        changed.edSignature = text;
        EXPECT_FALSE(AppcastParser::verify(package, changed, signer.publicKey())) << text.toStdString();
    }
}

TEST(UpdatePublicKey, ReadsExactly32BytesOfBase64)
{
    const TestSigner signer;
    // The signer's own key decodes to exactly its 32 public bytes.
    ASSERT_TRUE(UpdatePublicKey::fromBase64(signer.publicKeyBase64()));
    EXPECT_EQ(UpdatePublicKey::fromBase64(signer.publicKeyBase64())->bytes, signer.publicBytes);
    // Refused: an empty text, 43 characters, a leading space, 33 bytes, and a character outside
    // the alphabet inside or at the end.
    for (const QString& text :
         QStringList{QString(), signer.publicKeyBase64().left(43), QStringLiteral(" ") + signer.publicKeyBase64(),
                     QString::fromLatin1(QByteArray(33, 'k').toBase64()),
                     // Characters outside the alphabet that some libsodium builds read as "/".
                     signer.publicKeyBase64().left(40) + u'Ø' + signer.publicKeyBase64().mid(42),
                     signer.publicKeyBase64().left(43) + u'Ø'})
        EXPECT_FALSE(UpdatePublicKey::fromBase64(text)) << text.toStdString();
}

}
