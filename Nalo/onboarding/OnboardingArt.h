#pragma once
#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The numbers behind the onboarding's small drawings (word tiles, the line and live
// waves, the checking dots and the steam), as pure functions of what the caller
// gives: the views only bind to them. Time `t` is always the caller's, in seconds.
class OnboardingArt : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // Checking dots: the opacity of dot `index` (0…2); a pulse runs left to right 2.4 times a second.
    Q_INVOKABLE static double checkingDotOpacity(int index, double t);

    // Line wave: `count` bar heights at a row height of 18, one bump per word.
    Q_INVOKABLE static QList<double> lineWaveHeights(qint64 count, qint64 words);
    // The words of a line for its wave: its spoken words, at least 1.
    Q_INVOKABLE static qint64 lineWords(const QString& text);
    // Bar `index` of `count`: accent blue once the line has played past it, easing to a
    // faded blue after the line ends; line grey before.
    Q_INVOKABLE static QColor lineWaveColor(int index, int count, double t, double seconds);

    // Live wave: bar `index` of `count` at microphone `level` (0…1), middle bars tallest.
    Q_INVOKABLE static double liveWaveHeight(int index, int count, double level, double t);
    Q_INVOKABLE static double liveWaveBarWidth(double width, int count);

    // Word tile: the written text of a word in course markup (as given when it does not parse).
    Q_INVOKABLE static QString tileText(const QString& word);
    Q_INVOKABLE static QString tileLabel(const QString& word, bool off);
    // The semibold Japanese face a tile's word is set in at `points`, and the factor it
    // is drawn at (sizes between whole pixels are set larger and drawn scaled down).
    Q_INVOKABLE static QFont tileFont(double points);
    Q_INVOKABLE static double tileFontScale(double points);

    // Steam: wisp `index` (0…2) at t seconds.
    Q_INVOKABLE static QStringList wispPaths();
    Q_INVOKABLE static double wispTrim(int index, double t, bool reduce);
    Q_INVOKABLE static double wispOpacity(int index, double t, bool reduce);
    // Upward, in units of the 80 × 80 box.
    Q_INVOKABLE static double wispRise(int index, double t, bool reduce);
};
