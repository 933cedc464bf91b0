#pragma once
#include <QtGlobal>

// The width of a page's content column (the Speak home, a unit page, the Talk list) and
// how many cards stand in a row of its grid, for the width the window offers.
namespace PageLayout {

struct Layout {
    double contentWidth = 0;
    double sideMargin = 0;
    qint64 columns = 2;
    friend bool operator==(const Layout&, const Layout&) = default;
};
// Content width min(W − m, 1320) with m = 64 below 1200 and 80 from 1200 on, centred.
Layout layout(double width);

}
