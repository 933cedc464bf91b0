#pragma once
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The phrase card's arrangement and text sizes for QML (the rules are StepRules').
class PhraseCardSizes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    // "compact", "fitted", "hidden" or "full".
    Q_INVOKABLE static QString arrangement(bool hidden, bool compact, int fitted);
    Q_INVOKABLE static double compactSize(int fitted);
    // The size handed to the Japanese text of a fitted card (it scales it itself).
    Q_INVOKABLE static double fittedBase(int fitted);
    // `textScale`: 1 at the standard text size; `callout`: the scaled callout size.
    Q_INVOKABLE static double fittedMeaning(int fitted, double textScale, double callout);
};
