#pragma once
#include <QString>
#include <QStringList>

// Which rows the feedback block shows, top to bottom, for an outcome and what its
// maker passes: "verdict", "compare", "heardLabel", "heard", "tip", "listen",
// "numbers" or "banner". Each verdict shows its own help; an outcome that is no
// verdict shows its banner alone.
namespace FeedbackLayout {

struct Inputs {
    QString kind;                // the outcome's kind; empty without one
    bool heardLabel = false;     // the maker asks for "Heard" over a not-quite heard line
    bool listens = false;        // the maker can play the phrase
    bool listensOnCard = false;  // and shows listen buttons of its own
    bool compareReady = false;   // compare offered, with a recording and a take
    bool hasTip = false;
    bool numbersNote = false;
};

QStringList rows(const Inputs& in);

// The space above the heard block: more when the "Heard" label leads it.
qreal heardTopPadding(bool labelled);

}
