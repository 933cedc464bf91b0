/*
 * check runs one update round on its own copy of the checker. It fetches and parses the feed,
 * keeps the items that are newer than the running build and allowed on this system, and picks the
 * highest build. It then requires a trusted address and a bounded length. A staged copy is reused
 * when it still verifies; otherwise the package is downloaded, verified, staged, and every other
 * staged package is removed. Every failure ends as one of three texts.
 */
#include "UpdateChecker.h"

#include "StagingFolder.h"

#include <QSysInfo>

#include <algorithm>

SystemVersion SystemVersion::fromText(const QString& text)
{
    // Up to three dot-separated non-negative numbers, missing ones taken as 0: "12.4" gives {12,
    // 4, 0}. An empty piece, as in "12..4", or a fourth piece gives a default-constructed
    // SystemVersion.
    const QStringList pieces = text.split(u'.');
    if (pieces.isEmpty() || pieces.size() > 3) return {};
    std::array<qint64, 3> numbers{};
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const auto number = AppcastParser::readDecimal(pieces[i]);
        if (!number || *number < 0) return {};
        numbers[std::size_t(i)] = *number;
    }
    return {numbers[0], numbers[1], numbers[2]};
}

SystemVersion SystemVersion::current()
{
    return fromText(QSysInfo::productVersion());
}

bool UpdateChecker::meetsMinimumSystem(const std::optional<QString>& minimum, const SystemVersion& system)
{
    // An item without a minimum fits any system.
    if (!minimum) return true;
    // Empty pieces are skipped here, so "10..15" reads as 10.15 and gives {10, 15, 0}. An
    // unreadable piece makes the item ineligible.
    const QStringList pieces = minimum->split(u'.', Qt::SkipEmptyParts);
    if (pieces.isEmpty() || pieces.size() > 3) return false;
    std::array<qint64, 3> numbers{};
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const auto number = AppcastParser::readDecimal(pieces[i]);
        if (!number) return false;
        numbers[std::size_t(i)] = *number;
    }
    return system >= SystemVersion{numbers[0], numbers[1], numbers[2]};
}

bool UpdateChecker::isEligible(const AppcastItem& item) const
{
    return item.build > currentBuild && meetsMinimumSystem(item.minimumSystemVersion, systemVersion);
}

void UpdateChecker::removeOldPackages(const std::optional<QString>& keep) const
{
    StagingFolder::removeOldPackages(stagingDirectory, keep);
}

QString UpdateChecker::generalFailureText()
{
    return QStringLiteral("Amvi could not check for updates. Try again later.");
}

QString UpdateChecker::untrustedText() const
{
    return QStringLiteral("The update came from somewhere Amvi does not trust. Download the latest version from ")
           + site.displayAddress() + u'.';
}

QString UpdateChecker::verificationFailureText() const
{
    return QStringLiteral("The update did not verify, so Amvi did not keep it. Download the latest version from ")
           + site.displayAddress() + u'.';
}

Async<UpdateResult> UpdateChecker::check(UpdateChecker checker)
{
    const auto feed = co_await checker.transport->fetch(checker.feedURL);
    // A transport failure and an unparsable feed give the same general text.
    if (!feed) co_return UpdateResult::failed(generalFailureText());
    const auto items = AppcastParser::parse(*feed);
    if (!items) co_return UpdateResult::failed(generalFailureText());

    QList<AppcastItem> eligible;
    std::copy_if(items->begin(), items->end(), std::back_inserter(eligible),
                 [&](const AppcastItem& item) { return checker.isEligible(item); });
    if (eligible.isEmpty()) {
        // With nothing newer to install, every staged package is removed.
        checker.removeOldPackages(std::nullopt);
        co_return UpdateResult::upToDate();
    }
    // The highest build; the first of equal ones.
    const AppcastItem item = *std::max_element(
        eligible.begin(), eligible.end(), [](const AppcastItem& a, const AppcastItem& b) { return a.build < b.build; });
    if (!checker.isTrusted(item.url)) co_return UpdateResult::failed(checker.untrustedText());

    const QString name = StagingFolder::packageName(item.shortVersion);
    const QString package = checker.stagingDirectory + u'/' + name;
    // The feed is not signed: its length only bounds what is read, never beyond the cap.
    if (item.length < 1 || item.length > largestPackage)
        co_return UpdateResult::failed(checker.verificationFailureText());

    // A staged copy of the right size that still verifies is reused, with no download.
    if (const auto staged = StagingFolder::read(checker.stagingDirectory, name, item.length);
        staged && AppcastParser::verify(*staged, item, checker.publicKey)) {
        checker.removeOldPackages(name);
        co_return UpdateResult::ready(item, package);
    }

    const auto downloaded = co_await checker.transport->download(item.url, item.length);
    if (!downloaded) {
        // A body longer than the announced length is not the announced package, so it is reported
        // as failing verification.
        co_return UpdateResult::failed(downloaded.error() == UpdateTransportError::dataLengthExceedsMaximum
                                           ? checker.verificationFailureText()
                                           : generalFailureText());
    }
    if (!AppcastParser::verify(*downloaded, item, checker.publicKey))
        co_return UpdateResult::failed(checker.verificationFailureText());
    // Only bytes that have verified reach the staging folder.
    if (!StagingFolder::write(checker.stagingDirectory, name, *downloaded))
        co_return UpdateResult::failed(generalFailureText());
    // The new package stays and every other staged package is removed.
    checker.removeOldPackages(name);
    co_return UpdateResult::ready(item, package);
}
