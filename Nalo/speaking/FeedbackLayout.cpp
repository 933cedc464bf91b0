/*
 * Maps an outcome kind and its maker's flags to row names, appended in on-screen order from top to
 * bottom. An empty kind shows nothing, and a kind other than the three verdicts shows only its
 * banner.
 */
#include "FeedbackLayout.h"

namespace FeedbackLayout {

QStringList rows(const Inputs& in)
{
    const bool understood = in.kind == u"understood";
    const bool close = in.kind == u"close";
    const bool notQuite = in.kind == u"notQuite";
    if (in.kind.isEmpty()) return {};
    if (!understood && !close && !notQuite) return {QStringLiteral("banner")};

    QStringList out{QStringLiteral("verdict")};
    if (understood && in.compareReady) out.append(QStringLiteral("compare"));
    if (close || notQuite) {
        // A close result always labels its heard line; a not-quite result does so only when the
        // maker asks.
        if (close || in.heardLabel) out.append(QStringLiteral("heardLabel"));
        out.append(QStringLiteral("heard"));
    }
    if (close && in.hasTip) out.append(QStringLiteral("tip"));
    // The listen row appears only when the maker can play the phrase but has no buttons of its own
    // on the card.
    if (notQuite && in.listens && !in.listensOnCard) out.append(QStringLiteral("listen"));
    if (in.numbersNote) out.append(QStringLiteral("numbers"));
    return out;
}

qreal heardTopPadding(bool labelled)
{
    return labelled ? 14 : 8;
}

}
