/*
 * Centres the content column; for example, width 1000 gives margin 64, content 936 and 32 on each
 * side.
 */
#include "PageLayout.h"

#include "AppTab.h"

#include <algorithm>

namespace PageLayout {

Layout layout(double width)
{
    const double margin = width < 1200 ? 64 : 80;
    const double content = std::min(width - margin, 1320.0);
    return {content, (width - content) / 2, gridColumns(width)};
}

}
