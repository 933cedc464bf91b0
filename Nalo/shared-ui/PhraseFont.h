#pragma once
#include <QFont>

// The font of a phrase line of the lesson steps: the program's font at `points`,
// grown with the text scale, in the weight bucket of `weight` (100 to 900).
struct PhraseFont {
    qreal weight = 400;
    qreal points = 17;

    QFont font(qreal textScale) const;
};
