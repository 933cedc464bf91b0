/*
 * Thin QML-facing wrappers over StepRules for the phrase card: the arrangement enum becomes one of
 * four strings, and the size calls pass straight through with plain number types.
 */
#include "PhraseCardSizes.h"

#include "StepRules.h"

QString PhraseCardSizes::arrangement(bool hidden, bool compact, int fitted)
{
    switch (StepRules::arrangement(hidden, compact, fitted)) {
    case StepRules::PhraseArrangement::compact:
        return QStringLiteral("compact");
    case StepRules::PhraseArrangement::fitted:
        return QStringLiteral("fitted");
    case StepRules::PhraseArrangement::hidden:
        return QStringLiteral("hidden");
    case StepRules::PhraseArrangement::full:
        return QStringLiteral("full");
    }
    // Reached only for a value outside the four enumerators, which falls back to the full card.
    return QStringLiteral("full");
}

double PhraseCardSizes::compactSize(int fitted)
{
    return StepRules::compactSize(fitted);
}

double PhraseCardSizes::fittedBase(int fitted)
{
    return StepRules::stepSize(fitted);
}

double PhraseCardSizes::fittedMeaning(int fitted, double textScale, double callout)
{
    // textScale is a factor (1 is the standard size) but fittedSizes takes a percentage, so it is
    // multiplied by 100; for example, 1.2 becomes 120.
    return StepRules::fittedSizes(fitted, textScale * 100.0, callout).meaning;
}
