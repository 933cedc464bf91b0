#pragma once
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// Every hiragana reading a speaker may plausibly say for one written number
// token: plain numbers, counters with their sound changes, clock times, prices,
// thousands separators and digit-by-digit readings of phone-like numbers.
// Nothing here fails: a form that can't be read gives an empty list.
namespace JapaneseNumbers {

struct ClosedRange {
    qint64 lower = 0;
    qint64 upper = 0;
    bool contains(qint64 n) const { return n >= lower && n <= upper; }
};

// How numbers read before one counter.
struct CounterRule {
    QString base;                      // the counter's usual form (本 → ほん); may be empty (つ)
    std::optional<QString> gem;        // its form after a stem ending in っ (本 → ぽん)
    QSet<qint64> gemDigits;            // unit digits that geminate before it
    bool gemHundreds = false;          // round hundreds take ひゃっ… + gem
    QMap<qint64, QStringList> voiced;  // counter forms after a unit digit; 3 also serves round thousands
    QMap<qint64, QStringList> stems;   // number forms of a unit digit before this counter
    QMap<qint64, QStringList> exact;   // whole readings that replace all others
    QMap<qint64, QStringList> extra;   // readings added after the composed ones
    std::optional<ClosedRange> range;  // numbers outside it have no reading
    bool digitwise = false;            // also read digit by digit before the counter
};

struct LeadingNumber {
    qint64 value = 0;
    qint64 used = 0;  // characters (scalars) read
};

// The entry point: every reading of the token, without duplicates, most usual first.
QStringList readings(QStringView text);

// The counter words readings() understands after a number.
const QStringList& counters();
const QHash<QString, CounterRule>& counterTable();

// The steps of readings(), public for testing; nothing else should need them.
QString normalized(QStringView text);
std::optional<QStringList> clockReadings(QStringView s);
std::optional<QStringList> groupedDigitReadings(QStringView s);
QString strippingThousandsSeparators(QStringView s);
QStringList counterReadings(qint64 n, QStringView counter);
QString normalizedCounter(QStringView counter);
QStringList composedReadings(qint64 n, const CounterRule& rule);
QStringList digitWithCounter(qint64 d, const CounterRule& rule);
QStringList stem(qint64 d, const CounterRule& rule);
QStringList hourReadings(qint64 h, QStringView rest);

// Plain numbers, without a counter.
const QStringList& digitNames();  // indexed 0–9; 0 is empty
QStringList joinAll(const QList<QStringList>& lists);
QStringList uniqued(const QStringList& list);
std::optional<LeadingNumber> leadingNumber(QStringView v);
QStringList plainReadings(qint64 n);
QStringList groupReadings(qint64 a, bool allowShiKu, bool allowIssen);
QStringList digitwiseReadings(QStringView s);
QStringList digitSequenceReadings(const QList<qint64>& digits, const QList<QSet<qint64>>& boundaries);

}
