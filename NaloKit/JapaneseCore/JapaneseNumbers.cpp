/*
 * Lists every acceptable hiragana reading of a written number, alone or with a counter, a yen
 * sign, a clock time or a phone-style digit grouping. readings() normalizes the text and tries, in
 * order, a clock time, dash-grouped digits, long or zero-led digit strings, and then a leading
 * numeral (ASCII, or kanji with 十百千万) followed by a counter. Counter readings come from
 * counterTable(), whose rules drive composedReadings(), digitWithCounter() and stem(). Plain
 * numbers are read four digits at a time by groupReadings(). joinAll() forms every combination of
 * alternative parts, and uniqued() removes repeats while keeping order.
 */
#include "JapaneseNumbers.h"

#include "Unicode.h"

#include <algorithm>
#include <initializer_list>

using namespace Qt::Literals::StringLiterals;

namespace JapaneseNumbers {

namespace {

// The largest value read, 99,999,999; any value above it gives no readings.
constexpr qint64 largest = 99'999'999;

bool isAsciiDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

bool allAsciiDigits(const Unicode::Scalars& s)
{
    return std::all_of(s.begin(), s.end(), isAsciiDigit);
}

QStringList one(const QString& s)
{
    return QStringList{s};
}

// The spoken names of zero used when a number is read digit by digit.
const QStringList& zeroNames()
{
    static const QStringList names{u"ぜろ"_s, u"れい"_s, u"まる"_s};
    return names;
}

// The value of a numeral that counts as a digit: ASCII or kanji; -1 otherwise.
int numeralDigit(char32_t c)
{
    if (isAsciiDigit(c)) return int(c - U'0');
    switch (c) {
    case U'〇':
    case U'零':
        return 0;
    case U'一':
        return 1;
    case U'二':
        return 2;
    case U'三':
        return 3;
    case U'四':
        return 4;
    case U'五':
        return 5;
    case U'六':
        return 6;
    case U'七':
        return 7;
    case U'八':
        return 8;
    case U'九':
        return 9;
    default:
        return -1;
    }
}

// The multipliers that leadingNumber() adds to its running sum; 万 is handled separately because it
// scales a whole group.
qint64 kanjiMultiplier(char32_t c)
{
    switch (c) {
    case U'十':
        return 10;
    case U'百':
        return 100;
    case U'千':
        return 1000;
    default:
        return 0;
    }
}

// The stem of a unit digit that geminates (ends in っ) before some counters.
std::optional<QString> geminationStem(qint64 d)
{
    switch (d) {
    case 1:
        return u"いっ"_s;
    case 6:
        return u"ろっ"_s;
    case 8:
        return u"はっ"_s;
    default:
        return std::nullopt;
    }
}

// A hundreds digit before a geminated counter: 100本 is ひゃっぽん.
QStringList geminatedHundred(qint64 h)
{
    switch (h) {
    case 1:
        return {u"ひゃっ"_s};
    case 3:
        return {u"さんびゃっ"_s};
    case 6:
        return {u"ろっぴゃっ"_s};
    case 7:
        return {u"ななひゃっ"_s, u"しちひゃっ"_s};
    case 8:
        return {u"はっぴゃっ"_s};
    default:
        // Other hundreds digits keep the plain digit name, so 2 gives にひゃっ.
        return {digitNames().value(h) + u"ひゃっ"_s};
    }
}

// These stops are removed from the end before reading, so 3本。 reads as 3本.
bool isTrailingStop(char32_t c)
{
    return c == U'。' || c == U'、' || c == U'.' || c == U'!' || c == U'?';
}

bool isDigitDash(char32_t c)
{
    // Dash-like scalars and the long mark, which normalized() turns into '-' when they stand
    // between digits.
    return (c >= 0x2010 && c <= 0x2015) || c == 0x2212 || c == 0x30FC;
}

QStringList readingsAt(QStringView text, bool afterHour);

// hourReadings() reads its remainder with readingsAt(…, afterHour = true): a
// second hour inside the remainder (1時2時…) gives nothing, which keeps a
// chain of hours from multiplying the readings without bound.
QStringList hours(qint64 h, QStringView rest)
{
    // Readings of the hour alone, using the shared hour stems: 4 gives よじ.
    const QStringList whole = counterReadings(h, u"時");
    if (rest.isEmpty()) return whole;
    // 半 right after the hour is read はん.
    if (rest == u"半") return joinAll({whole, one(u"はん"_s)});
    QStringList r = joinAll({whole, readingsAt(rest, true)});
    // 30分 also allows はん, so 1時30分 gives いちじさんじゅっぷん, いちじさんじっぷん and also いちじはん.
    if (const auto minutes = leadingNumber(rest); minutes && minutes->value == 30) {
        const Unicode::Scalars s = Unicode::scalars(rest);
        if (Unicode::fromScalars(s.begin() + minutes->used, s.end()) == u"分") r += joinAll({whole, one(u"はん"_s)});
    }
    return r;
}

QStringList readingsAt(QStringView text, bool afterHour)
{
    // normalized() strips white space and trailing stops; an empty result has no reading.
    const QString s = normalized(text);
    if (s.isEmpty()) return {};
    // Clock times and dash groups are tried first because the ':' or '-' in them would stop
    // leadingNumber().
    if (const auto clock = clockReadings(s)) return uniqued(*clock);
    if (const auto grouped = groupedDigitReadings(s)) return uniqued(*grouped);

    QStringView afterYen = s;
    // A leading ¥ allows only a bare number, or 円, after it.
    const bool yen = s.startsWith(u"\u00A5");
    if (yen) afterYen = afterYen.sliced(1);
    const QString v = strippingThousandsSeparators(afterYen);
    // unseparated is false when thousands commas were removed, and separated digits are never read
    // digit by digit.
    const bool unseparated = v == afterYen;
    const Unicode::Scalars vs = Unicode::scalars(v);

    // Long digit strings and ones with a leading zero may be read digit by digit.
    if (!yen && allAsciiDigits(vs) && (vs.size() > 3 || (vs.size() >= 2 && vs.front() == U'0'))) {
        QStringList result;
        // An unseparated string with a leading zero is read only digit by digit: 090 gives ぜろきゅうぜろ
        // and its variants.
        if (unseparated && vs.front() == U'0') {
            result = digitwiseReadings(v);
        } else {
            // Otherwise the string is read as a number, plus the digit-by-digit forms when no
            // commas were used: 1234 gives せんにひゃくさんじゅうよん as well as いちにさんよん.
            bool fits = false;
            const qint64 n = v.toLongLong(&fits);
            if (fits) result = plainReadings(n);
            if (unseparated) result += digitwiseReadings(v);
        }
        return uniqued(result);
    }

    // Otherwise the numeral at the front, ASCII or kanji, is read, along with whatever text
    // follows it.
    const auto lead = leadingNumber(v);
    if (!lead) return {};
    const qint64 n = lead->value;
    const QString rest = Unicode::fromScalars(vs.begin() + lead->used, vs.end());

    if (!rest.isEmpty()) {
        // After ¥ only 円 may follow: ¥500円 reads as 500円, while ¥5本 gives nothing.
        if (yen && rest != u"円") return {};
        if (rest == u"時間半") return joinAll({counterReadings(n, u"時間"), one(u"はん"_s)});
        // Known counters, with ヶ月-style spellings mapped to か月, are read through
        // counterReadings().
        if (counterTable().contains(normalizedCounter(rest)) || rest == u"万円")
            return uniqued(counterReadings(n, rest));
        if (rest == u"日中" || rest == u"日じゅう") {
            // Composed, not the calendar's exact forms: 1日中 is いちにちじゅう.
            return uniqued(joinAll({composedReadings(n, counterTable().value(u"日"_s)), one(u"じゅう"_s)}));
        }
        // 時 followed by more text goes to hours(); inside an hour's remainder, a second 時 yields
        // nothing.
        if (rest.startsWith(u"時")) {
            if (afterHour) return {};
            return uniqued(hours(n, QStringView(rest).sliced(1)));
        }
        return {};
    }
    if (yen) return uniqued(counterReadings(n, u"円"));
    // A bare 10 also has the native reading とお.
    if (n == 10) return {u"じゅう"_s, u"とお"_s};
    return uniqued(plainReadings(n));
}

}

QStringList readings(QStringView text)
{
    return readingsAt(text, false);
}

// The counters that are accepted; 万円 is not a table key, but counterReadings() converts it to 円.
const QStringList& counters()
{
    static const QStringList list{
        u"つ"_s,   u"人"_s, u"本"_s, u"杯"_s,   u"枚"_s,     u"個"_s,   u"円"_s,   u"万円"_s, u"時"_s,
        u"時間"_s, u"分"_s, u"階"_s, u"番"_s,   u"番線"_s,   u"歳"_s,   u"日"_s,   u"膳"_s,   u"回"_s,
        u"錠"_s,   u"泊"_s, u"名"_s, u"か月"_s, u"か月間"_s, u"号室"_s, u"年代"_s, u"袋"_s,   u"山"_s,
    };
    return list;
}

const QHash<QString, CounterRule>& counterTable()
{
    static const QHash<QString, CounterRule> table = [] {
        QHash<QString, CounterRule> t;
        // add() sets the counter's base reading and turns on geminated hundreds; each later setter
        // changes only that entry.
        const auto add = [&t](const QString& counter, const QString& base) -> CounterRule& {
            CounterRule& s = t[counter];
            s.base = base;
            s.gemHundreds = true;
            return s;
        };
        // geminates() sets the geminated form used after the stems いっ, ろっ and はっ, for the listed
        // digits only.
        const auto geminates = [](CounterRule& s, const QString& gem, std::initializer_list<qint64> digits) {
            s.gem = gem;
            s.gemDigits = QSet<qint64>(digits);
        };
        const QMap<qint64, QStringList> hourStems{{4, {u"よ"_s}}, {7, {u"しち"_s, u"なな"_s}}, {9, {u"く"_s}}};

        // つ has no base: it reads only through its exact forms, and range limits it to 1 through
        // 10.
        CounterRule& tsu = add(u"つ"_s, QString());
        tsu.exact = {{1, {u"ひとつ"_s}},   {2, {u"ふたつ"_s}}, {3, {u"みっつ"_s}}, {4, {u"よっつ"_s}},
                     {5, {u"いつつ"_s}},   {6, {u"むっつ"_s}}, {7, {u"ななつ"_s}}, {8, {u"やっつ"_s}},
                     {9, {u"ここのつ"_s}}, {10, {u"とお"_s}}};
        tsu.range = ClosedRange{1, 10};

        // For 人, 1 and 2 are the native ひとり and ふたり, 4 may be よ or よん, and 9 may be きゅう or く.
        CounterRule& nin = add(u"人"_s, u"にん"_s);
        nin.stems = {{4, {u"よ"_s, u"よん"_s}}, {9, {u"きゅう"_s, u"く"_s}}};
        nin.exact = {{1, {u"ひとり"_s}}, {2, {u"ふたり"_s}}};

        CounterRule& hon = add(u"本"_s, u"ほん"_s);
        // 本 geminates to ぽん after 1, 6 and 8 and voices to ぼん after 3: 3本 is さんぼん and 6本 is ろっぽん.
        geminates(hon, u"ぽん"_s, {1, 6, 8});
        hon.voiced = {{3, {u"ぼん"_s}}};

        CounterRule& hai = add(u"杯"_s, u"はい"_s);
        geminates(hai, u"ぱい"_s, {1, 6, 8});
        hai.voiced = {{3, {u"ばい"_s}}};

        add(u"枚"_s, u"まい"_s);

        geminates(add(u"個"_s, u"こ"_s), u"こ"_s, {1, 6, 8});

        add(u"円"_s, u"えん"_s).stems = {{4, {u"よ"_s, u"よん"_s}}};

        add(u"時"_s, u"じ"_s).stems = hourStems;
        add(u"時間"_s, u"じかん"_s).stems = hourStems;

        CounterRule& fun = add(u"分"_s, u"ふん"_s);
        geminates(fun, u"ぷん"_s, {1, 6, 8});
        // 分 is ぷん after 3 and 4 as well, so 4分 gives よんぷん.
        fun.voiced = {{3, {u"ぷん"_s}}, {4, {u"ぷん"_s}}};

        CounterRule& kai = add(u"階"_s, u"かい"_s);
        geminates(kai, u"かい"_s, {1, 6, 8});
        kai.voiced = {{3, {u"がい"_s, u"かい"_s}}};

        add(u"番"_s, u"ばん"_s);
        add(u"番線"_s, u"ばんせん"_s);

        CounterRule& sai = add(u"歳"_s, u"さい"_s);
        geminates(sai, u"さい"_s, {1, 8});
        // 歳 geminates only after 1 and 8, never in the hundreds, and 20 also reads はたち.
        sai.gemHundreds = false;
        sai.extra = {{20, {u"はたち"_s, u"にじゅうさい"_s}}};

        CounterRule& nichi = add(u"日"_s, u"にち"_s);
        nichi.stems = {{4, {u"よん"_s}}, {7, {u"しち"_s, u"なな"_s}}, {9, {u"く"_s, u"きゅう"_s}}};
        // Dates use their calendar forms, with the counting forms beside them in the same lists.
        nichi.exact = {
            {1, {u"ついたち"_s, u"いちにち"_s}},
            {2, {u"ふつか"_s, u"ににち"_s}},
            {3, {u"みっか"_s, u"さんにち"_s}},
            {4, {u"よっか"_s, u"よんにち"_s}},
            {5, {u"いつか"_s, u"ごにち"_s}},
            {6, {u"むいか"_s, u"ろくにち"_s}},
            {7, {u"なのか"_s, u"しちにち"_s, u"ななにち"_s}},
            {8, {u"ようか"_s, u"はちにち"_s}},
            {9, {u"ここのか"_s, u"きゅうにち"_s, u"くにち"_s}},
            {10, {u"とおか"_s, u"じゅうにち"_s}},
            {14, {u"じゅうよっか"_s, u"じゅうよんにち"_s}},
            {20, {u"はつか"_s, u"にじゅうにち"_s}},
            {24, {u"にじゅうよっか"_s, u"にじゅうよんにち"_s}},
        };

        add(u"膳"_s, u"ぜん"_s);
        geminates(add(u"回"_s, u"かい"_s), u"かい"_s, {1, 6, 8});
        add(u"錠"_s, u"じょう"_s);

        CounterRule& haku = add(u"泊"_s, u"はく"_s);
        geminates(haku, u"ぱく"_s, {1, 6, 8});
        haku.voiced = {{3, {u"ぱく"_s}}};

        add(u"名"_s, u"めい"_s);
        geminates(add(u"か月"_s, u"かげつ"_s), u"かげつ"_s, {1, 6, 8});
        geminates(add(u"か月間"_s, u"かげつかん"_s), u"かげつかん"_s, {1, 6, 8});
        // 号室 is also read digit by digit, so 101号室 gives いちまるいちごうしつ.
        add(u"号室"_s, u"ごうしつ"_s).digitwise = true;
        add(u"年代"_s, u"ねんだい"_s);
        add(u"袋"_s, u"ふくろ"_s).exact = {{1, {u"ひとふくろ"_s}}, {2, {u"ふたふくろ"_s}}};
        add(u"山"_s, u"やま"_s).exact = {{1, {u"ひとやま"_s}}, {2, {u"ふたやま"_s}}};
        return t;
    }();
    return table;
}

QString normalized(QStringView text)
{
    Unicode::Scalars s;
    for (char32_t c : Unicode::scalars(Unicode::nfkc(text)))
        if (!Unicode::isWhiteSpace(c)) s.push_back(c);
    // Trailing stops are removed one at a time, so 5個。。 reads as 5個.
    while (!s.empty() && isTrailingStop(s.back()))
        s.pop_back();
    // Dashes and long marks between digits are the groups of a phone number.
    for (size_t i = 1; i + 1 < s.size(); ++i)
        if (isDigitDash(s[i]) && isAsciiDigit(s[i - 1]) && isAsciiDigit(s[i + 1])) s[i] = U'-';
    return Unicode::fromScalars(s);
}

std::optional<QStringList> clockReadings(QStringView s)
{
    const QList<QStringView> parts = s.split(u':');
    // There must be exactly one colon, an hour of one or two digits, and minutes of exactly two
    // digits.
    if (parts.size() != 2) return std::nullopt;
    const Unicode::Scalars hs = Unicode::scalars(parts[0]);
    const Unicode::Scalars ms = Unicode::scalars(parts[1]);
    if (!allAsciiDigits(hs) || !allAsciiDigits(ms) || hs.empty() || hs.size() > 2 || ms.size() != 2)
        return std::nullopt;
    const qint64 h = parts[0].toLongLong();
    const qint64 m = parts[1].toLongLong();
    // A time out of range is recognized but has no reading, so readingsAt() returns nothing rather
    // than trying the other forms.
    if (h > 24 || m > 59) return QStringList{};
    const QStringList hourList = counterReadings(h, u"時");
    if (m == 0) return hourList;
    QStringList minuteList = counterReadings(m, u"分");
    // Half past also reads はん, so 10:30 gives じゅうじはん among its readings.
    if (m == 30) minuteList.append(u"はん"_s);
    return joinAll({hourList, minuteList});
}

std::optional<QStringList> groupedDigitReadings(QStringView s)
{
    const QList<QStringView> parts = s.split(u'-');
    // At least one dash is needed, and every group must be non-empty ASCII digits.
    if (parts.size() < 2) return std::nullopt;
    QList<qint64> digits;
    QSet<qint64> boundaries;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const Unicode::Scalars part = Unicode::scalars(parts[i]);
        if (part.empty() || !allAsciiDigits(part)) return std::nullopt;
        // Each group after the first marks a position where の is inserted.
        if (i > 0) boundaries.insert(digits.size());
        for (char32_t c : part)
            digits.append(qint64(c - U'0'));
    }
    // Sixteen or more digits are recognized but give no reading.
    if (digits.size() >= 16) return QStringList{};
    return digitSequenceReadings(digits, {boundaries, {}});
}

QString strippingThousandsSeparators(QStringView s)
{
    const Unicode::Scalars in = Unicode::scalars(s);
    Unicode::Scalars out;
    out.reserve(in.size());
    const size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        // A comma is a thousands separator only with a digit before it and exactly three digits
        // after it: 1,234 loses the comma, while 1,2345 keeps it.
        const bool separator = in[i] == U',' && i > 0 && isAsciiDigit(in[i - 1]) && i + 3 < n && isAsciiDigit(in[i + 1])
                               && isAsciiDigit(in[i + 2]) && isAsciiDigit(in[i + 3])
                               && (i + 4 >= n || !isAsciiDigit(in[i + 4]));
        if (!separator) out.push_back(in[i]);
    }
    return Unicode::fromScalars(out);
}

QStringList counterReadings(qint64 n, QStringView counter)
{
    QString key = normalizedCounter(counter);
    // 万円 is read as 円 of n × 10,000, so n runs from 1 to 9,999; 3万円 becomes 30000円.
    if (key == u"万円") {
        if (n < 1 || n > 9'999) return {};
        n *= 10'000;
        key = u"円"_s;
    }
    if (n < 0 || n > largest) return {};
    const QHash<QString, CounterRule>& table = counterTable();
    const auto found = table.constFind(key);
    if (found == table.constEnd()) return {};
    const CounterRule& rule = *found;
    // range limits counters such as つ, and exact forms replace the composed ones entirely.
    if (rule.range && !rule.range->contains(n)) return {};
    if (const auto exact = rule.exact.constFind(n); exact != rule.exact.constEnd()) return *exact;

    QStringList list = composedReadings(n, rule);
    // Extra forms are added after the composed ones.
    list += rule.extra.value(n);
    if (rule.digitwise) {
        const QString digits = QString::number(n);
        // The digit-by-digit forms are produced once with each of the three zero names.
        for (const QString& zero : {u"まる"_s, u"ぜろ"_s, u"れい"_s}) {
            QList<QStringList> perDigit;
            for (QChar c : digits) {
                const int d = c.digitValue();
                perDigit.append(one(d == 0 ? zero : digitNames().value(d)));
            }
            for (const QString& r : joinAll(perDigit))
                list.append(r + rule.base);
        }
    }
    return uniqued(list);
}

QString normalizedCounter(QStringView counter)
{
    // ヶ月, ヵ月, ケ月, カ月 and 箇月 all map to the key か月, and likewise when 間 follows.
    for (QStringView small : {u"ヶ", u"ヵ", u"ケ", u"カ", u"箇"}) {
        if (counter.startsWith(small) && counter.sliced(small.size()).startsWith(u"月"))
            return u"か"_s + counter.sliced(small.size());
    }
    return counter.toString();
}

QStringList composedReadings(qint64 n, const CounterRule& rule)
{
    if (n < 0) return {};
    // Zero takes the base unchanged, as in ぜろにん.
    if (n == 0) return {u"ぜろ"_s + rule.base, u"れい"_s + rule.base};
    const qint64 u = n % 10;
    // A nonzero unit digit carries the counter: the rest is read plainly and the unit with its own
    // stem, so 21本 is にじゅう + いっぽん.
    if (u != 0) return joinAll({n == u ? one(QString()) : plainReadings(n - u), digitWithCounter(u, rule)});
    // Round tens and hundreds geminate for counters that have a geminated form: 10本 is じゅっぽん or
    // じっぽん, and 30本 is さんじゅっぽん.
    if (rule.gem) {
        const qint64 tens = (n / 10) % 10;
        if (tens != 0) {
            const qint64 f = n - 10 * tens;
            return joinAll({f != 0 ? plainReadings(f) : one(QString()),
                            tens == 1 ? one(QString()) : stem(tens, CounterRule{}),
                            {u"じゅっ"_s, u"じっ"_s},
                            one(*rule.gem)});
        }
        // This is reached only when tens is zero: 300本 is さんびゃっぽん, but 歳 skips this step.
        const qint64 hundreds = (n / 100) % 10;
        if (hundreds != 0 && rule.gemHundreds) {
            const qint64 f = n - 100 * hundreds;
            return joinAll({f != 0 ? plainReadings(f) : one(QString()), geminatedHundred(hundreds), one(*rule.gem)});
        }
    }
    // Any round thousand takes the counter's form after 3, if it has one: 3000本 is さんぜんぼん, and
    // 2000本 is にせんぼん too.
    const bool roundThousand = n % 1'000 == 0 && rule.voiced.contains(3);
    return joinAll({plainReadings(n), roundThousand ? rule.voiced.value(3) : one(rule.base)});
}

QStringList digitWithCounter(qint64 d, const CounterRule& rule)
{
    if (d < 1 || d > 9) return {};
    // Geminating digits take the short stem plus the geminated form; 8 also keeps the plain form,
    // so 8本 gives はっぽん and はちほん.
    if (const auto gemStem = geminationStem(d); gemStem && rule.gem && rule.gemDigits.contains(d)) {
        QStringList r{*gemStem + *rule.gem};
        if (d == 8) r += joinAll({stem(8, rule), rule.voiced.value(8, one(rule.base))});
        return r;
    }
    return joinAll({stem(d, rule), rule.voiced.value(d, one(rule.base))});
}

QStringList stem(qint64 d, const CounterRule& rule)
{
    // A counter's own stems win; otherwise 7 reads なな or しち, and 4 reads よん.
    if (const auto own = rule.stems.constFind(d); own != rule.stems.constEnd()) return *own;
    if (d == 7) return {u"なな"_s, u"しち"_s};
    if (d == 4) return {u"よん"_s};
    if (d < 0 || d > 9) return {};
    return one(digitNames().at(d));
}

QStringList hourReadings(qint64 h, QStringView rest)
{
    return hours(h, rest);
}

// Plain numbers

const QStringList& digitNames()
{
    static const QStringList names{QString(), u"いち"_s, u"に"_s,   u"さん"_s, u"よん"_s,
                                   u"ご"_s,   u"ろく"_s, u"なな"_s, u"はち"_s, u"きゅう"_s};
    return names;
}

QStringList joinAll(const QList<QStringList>& lists)
{
    // Starting from one empty string, no lists give a list holding only the empty string, and any
    // empty list gives {}; {{a, b}, {c}} gives {ac, bc}.
    QStringList current{QString()};
    for (const QStringList& list : lists) {
        if (list.isEmpty()) return {};
        QStringList next;
        next.reserve(current.size() * list.size());
        for (const QString& head : current)
            for (const QString& tail : list)
                next.append(head + tail);
        current = std::move(next);
    }
    return current;
}

QStringList uniqued(const QStringList& list)
{
    QStringList out;
    QSet<QString> seen;
    for (const QString& s : list)
        if (!seen.contains(s)) {
            seen.insert(s);
            out.append(s);
        }
    return out;
}

std::optional<LeadingNumber> leadingNumber(QStringView v)
{
    bool hasCurrent = false;  // digits read since the last multiplier
    qint64 current = 0;
    qint64 sum = 0;
    qint64 man = 0;
    qint64 used = 0;
    // Digits build current, 十百千 add current (or 1) times the multiplier to sum, and 万 moves
    // everything read so far into man: 三千五百万二十 is 35,000,020.
    for (char32_t c : Unicode::scalars(v)) {
        if (const int d = numeralDigit(c); d >= 0) {
            current = (hasCurrent ? current : 0) * 10 + d;
            hasCurrent = true;
            if (current > largest) return std::nullopt;
        } else if (const qint64 m = kanjiMultiplier(c); m > 0) {
            sum += (hasCurrent ? current : 1) * m;
            hasCurrent = false;
        } else if (c == U'万') {
            const qint64 t = (hasCurrent ? current : 0) + sum;
            // A bare 万 counts as one 万.
            man += (t == 0 ? 1 : t) * 10'000;
            sum = 0;
            hasCurrent = false;
        } else {
            // The first other scalar ends the number, and used counts the scalars that were read.
            break;
        }
        ++used;
        // Neither part ever shrinks the total, so one past the limit already
        // means no reading; stopping here also keeps long numeral runs from overflowing.
        if (sum > largest || man > largest) return std::nullopt;
    }
    if (used == 0) return std::nullopt;
    const qint64 total = man + sum + (hasCurrent ? current : 0);
    if (total > largest) return std::nullopt;
    return LeadingNumber{total, used};
}

QStringList plainReadings(qint64 n)
{
    if (n < 0 || n > largest) return {};
    // Zero is read ぜろ or れい.
    if (n == 0) return {u"ぜろ"_s, u"れい"_s};
    QList<QStringList> parts;
    // The 万 group and the rest are read separately and joined. し and く for 4 and 9 are allowed
    // only when n is under 10, and いっせん only after a 万 group, so 11000 gives いちまんせん and いちまんいっせん.
    if (n >= 10'000) parts.append(joinAll({groupReadings(n / 10'000, false, false), one(u"まん"_s)}));
    if (n % 10'000 != 0) parts.append(groupReadings(n % 10'000, n<10, n> 9'999));
    return uniqued(joinAll(parts));
}

QStringList groupReadings(qint64 a, bool allowShiKu, bool allowIssen)
{
    if (a < 1 || a > 9'999) return {};
    enum Place { thousands, hundreds, tens, units };
    // place() gives the readings of one nonzero digit at one place, with the sound changes of 3, 6
    // and 8 and the alternatives for 4, 7 and 9.
    const auto place = [&](qint64 digit, Place p) -> QStringList {
        switch (digit) {
        case 1: {
            const QStringList forms[] = {allowIssen ? QStringList{u"せん"_s, u"いっせん"_s} : one(u"せん"_s),
                                         one(u"ひゃく"_s), one(u"じゅう"_s), one(u"いち"_s)};
            return forms[p];
        }
        case 3: {
            const QStringList forms[] = {one(u"さんぜん"_s), one(u"さんびゃく"_s), one(u"さんじゅう"_s),
                                         one(u"さん"_s)};
            return forms[p];
        }
        case 4: {
            const QStringList forms[] = {one(u"よんせん"_s), one(u"よんひゃく"_s), one(u"よんじゅう"_s),
                                         allowShiKu ? QStringList{u"よん"_s, u"し"_s} : one(u"よん"_s)};
            return forms[p];
        }
        case 6: {
            const QStringList forms[] = {one(u"ろくせん"_s), one(u"ろっぴゃく"_s), one(u"ろくじゅう"_s),
                                         one(u"ろく"_s)};
            return forms[p];
        }
        case 7: {
            const QStringList forms[] = {one(u"ななせん"_s),
                                         {u"ななひゃく"_s, u"しちひゃく"_s},
                                         {u"ななじゅう"_s, u"しちじゅう"_s},
                                         {u"なな"_s, u"しち"_s}};
            return forms[p];
        }
        case 8: {
            const QStringList forms[] = {one(u"はっせん"_s), one(u"はっぴゃく"_s), one(u"はちじゅう"_s),
                                         one(u"はち"_s)};
            return forms[p];
        }
        case 9: {
            const QStringList forms[] = {one(u"きゅうせん"_s), one(u"きゅうひゃく"_s), one(u"きゅうじゅう"_s),
                                         allowShiKu ? QStringList{u"きゅう"_s, u"く"_s} : one(u"きゅう"_s)};
            return forms[p];
        }
        default: {
            // Other digits simply take the digit name plus the place word.
            const QString suffixes[] = {u"せん"_s, u"ひゃく"_s, u"じゅう"_s, QString()};
            return one(digitNames().at(digit) + suffixes[p]);
        }
        }
    };
    QList<QStringList> lists;
    const qint64 digits[] = {a / 1'000, (a / 100) % 10, (a / 10) % 10, a % 10};
    // Zero digits are skipped, so 1005 is せん + ご.
    for (int p = thousands; p <= units; ++p)
        if (digits[p] != 0) lists.append(place(digits[p], Place(p)));
    return joinAll(lists);
}

QStringList digitwiseReadings(QStringView s)
{
    QList<qint64> digits;
    // Unicode::digitValue keeps any decimal digit and skips other scalars.
    for (char32_t c : Unicode::scalars(s))
        if (const int d = Unicode::digitValue(c); d >= 0) digits.append(d);
    // Sixteen or more digits give no reading.
    if (digits.size() >= 16) return {};
    // Where the groups of a phone number start: 03-1234-5678, 090-1234-5678.
    QList<QSet<qint64>> boundaries;
    if (digits.size() == 10)
        boundaries = {{2, 6}, {3, 6}, {}};
    else if (digits.size() == 11)
        boundaries = {{3, 7}, {}};
    else
        boundaries = {{}};
    return digitSequenceReadings(digits, boundaries);
}

QStringList digitSequenceReadings(const QList<qint64>& digits, const QList<QSet<qint64>>& boundaries)
{
    // 2 and 5 may be lengthened to にー and ごー.
    static const QStringList twoNames{u"にー"_s, u"に"_s};
    static const QStringList fiveNames{u"ごー"_s, u"ご"_s};
    QStringList out;
    // Every grouping is paired with 3 zero names, 2 twos and 2 fives, giving 12 strings per
    // grouping even when the digits hold no 0, 2 or 5.
    for (const QSet<qint64>& groupStarts : boundaries)
        for (const QString& zero : zeroNames())
            for (const QString& two : twoNames)
                for (const QString& five : fiveNames) {
                    QString s;
                    for (qsizetype i = 0; i < digits.size(); ++i) {
                        // の marks a group start, so 03-1234 gives ぜろさんのいちにさんよん among its readings.
                        if (groupStarts.contains(i)) s += u"の"_s;
                        const qint64 d = digits[i];
                        s += d == 0 ? zero : d == 2 ? two : d == 5 ? five : digitNames().value(d);
                    }
                    out.append(s);
                }
    return out;
}

}
