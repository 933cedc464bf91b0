#pragma once
#include "HeardResult.h"
#include "MarkupWord.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// A verdict with what the feedback screens show about it.
struct HeardDetails {
    HeardResult result;
    // Expected words matched exactly through a number reading, ascending.
    QList<qint64> digitMatched;
    // 1 − edits / max(expected keys, heard keys on the chosen reading).
    double similarity = 0.0;
    // For each mismatched expected word, the heard text aligned with it.
    QMap<qint64, QString> heardWords;
    // Heard pieces that matched nothing in the answer.
    QStringList extraWords;
    // The transcript as markup words, for display.
    QList<MarkupWord> heardLine;

    HeardDetails() = default;
    // Without a similarity: 1.0 for `understood`, 0.0 for the other verdicts.
    HeardDetails(HeardResult result, QList<qint64> digitMatched = {}, std::optional<double> similarity = std::nullopt,
                 QMap<qint64, QString> heardWords = {}, QStringList extraWords = {}, QList<MarkupWord> heardLine = {})
        : result(std::move(result)),
          digitMatched(std::move(digitMatched)),
          similarity(similarity.value_or(this->result.isUnderstood() ? 1.0 : 0.0)),
          heardWords(std::move(heardWords)),
          extraWords(std::move(extraWords)),
          heardLine(std::move(heardLine))
    {}

    friend bool operator==(const HeardDetails&, const HeardDetails&) = default;
};
