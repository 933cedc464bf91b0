#pragma once
#include <QString>

// A kept take of the learner's first words: the phrase said and the kept WAV file.
struct FirstWord {
    QString phraseID;
    QString url;  // the file's path

    friend bool operator==(const FirstWord&, const FirstWord&) = default;
};
