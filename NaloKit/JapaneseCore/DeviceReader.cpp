#include "DeviceReader.h"

#include "HeardNormalizing.h"
#include "Kana.h"
#include "Logging.h"
#include "Markup.h"
#include "Unicode.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mecab.h>

#include <memory>
#include <mutex>

namespace DeviceReader {

namespace {

// The dictionary is pinned and no mecabrc is read, so the readings do not depend
// on what the user or the system configured.
constexpr const char* pinnedFolder = "/var/lib/mecab/dic/ipadic-utf8";

// What the tokenizer opens in a dictionary folder; the first one missing is named in
// the log, which the tokenizer's own error buries in its call trail.
constexpr const char* dictionaryFiles[] = {"dicrc", "sys.dic", "unk.dic", "matrix.bin", "char.bin"};

// In the IPA dictionary the katakana reading is the eighth feature field.
constexpr qsizetype readingField = 7;

struct Tokenizer {
    QString folder;
    MeCab::Model* model = nullptr;
    MeCab::Tagger* tagger = nullptr;

    Tokenizer() = default;
    Tokenizer(const Tokenizer&) = delete;
    Tokenizer& operator=(const Tokenizer&) = delete;
    ~Tokenizer()
    {
        delete tagger;
        delete model;
    }
};

std::shared_ptr<const Tokenizer> open(const QString& folder)
{
    auto t = std::make_shared<Tokenizer>();
    t->folder = folder;
    const QDir dir(folder);
    for (const char* name : dictionaryFiles) {
        if (!QFileInfo::exists(dir.filePath(QLatin1String(name)))) {
            qCWarning(lcDeviceReader).noquote()
                << "the tokenizer's dictionary is missing" << dir.filePath(QLatin1String(name))
                << "- checks that must read heard text themselves are unavailable";
            return t;
        }
    }
    const QByteArray arguments = "-r /dev/null -d " + QFile::encodeName(folder);
    t->model = MeCab::Model::create(arguments.constData());
    if (!t->model) {
        qCWarning(lcDeviceReader) << "cannot open the tokenizer dictionary:" << MeCab::getLastError();
        return t;
    }
    t->tagger = t->model->createTagger();
    if (!t->tagger) qCWarning(lcDeviceReader) << "cannot create the tokenizer:" << MeCab::getLastError();
    return t;
}

std::mutex& tokenizerLock()
{
    static std::mutex lock;
    return lock;
}

// Never destroyed: checks may still be running on worker threads while the program
// exits. A tokenizer replaced by useDictionary goes when its last reader lets it go.
std::shared_ptr<const Tokenizer>& current()
{
    static auto* const held = new std::shared_ptr<const Tokenizer>;
    return *held;
}

std::shared_ptr<const Tokenizer> tokenizer()
{
    std::lock_guard guard(tokenizerLock());
    std::shared_ptr<const Tokenizer>& t = current();
    if (!t) t = open(QString::fromLatin1(pinnedFolder));
    return t;
}

// One word as the tokenizer cut it, with its place in the UTF-8 sentence.
struct Piece {
    qsizetype start = 0;
    qsizetype end = 0;
    QString surface;
    QByteArray feature;
};

bool isPunctuationOnly(QStringView text)
{
    for (char32_t c : Unicode::scalars(text))
        if (!Unicode::isPunctuation(c) && !Unicode::isSymbol(c)) return false;
    return true;
}

bool isJoinersOnly(QStringView text)
{
    const QSet<char32_t>& joiners = latinJoiners();
    const Unicode::Scalars scalars = Unicode::scalars(text);
    if (scalars.empty()) return false;
    for (char32_t c : scalars)
        if (!joiners.contains(c)) return false;
    return true;
}

std::optional<QString> dictionaryReading(const QByteArray& feature)
{
    const QList<QByteArray> fields = feature.split(',');
    if (fields.size() <= readingField) return std::nullopt;
    const QString reading = Kana::hiragana(QString::fromUtf8(fields.at(readingField)));
    if (!Markup::isHiraganaReading(reading)) return std::nullopt;
    return reading;
}

// MeCab groups a run of letters, digits or symbols of one kind by trying every
// length from every start, so its time grows with the square of such a run. Text
// is handed to it in slices of bounded length, which no transcript comes near;
// offsets stay those of the whole sentence.
constexpr qsizetype sliceScalars = 512;

void appendPieces(const MeCab::Lattice& lattice, const QByteArray& slice, qsizetype offset, QList<Piece>& out)
{
    for (const MeCab::Node* node = lattice.bos_node(); node; node = node->next) {
        if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE || node->length == 0) continue;
        Piece p;
        p.start = offset + (node->surface - slice.constData());
        p.end = p.start + node->length;
        p.surface = QString::fromUtf8(node->surface, node->length);
        p.feature = QByteArray(node->feature);
        out.append(std::move(p));
    }
}

QList<Piece> pieces(const Unicode::Scalars& text)
{
    const std::shared_ptr<const Tokenizer> t = tokenizer();
    if (!t->tagger) return {};
    std::unique_ptr<MeCab::Lattice> lattice(t->model->createLattice());
    if (!lattice) return {};
    QList<Piece> out;
    qsizetype offset = 0;
    for (size_t from = 0; from < text.size(); from += sliceScalars) {
        const auto begin = text.begin() + qsizetype(from);
        const auto end = text.begin() + qsizetype(std::min(text.size(), from + size_t(sliceScalars)));
        const QByteArray slice = Unicode::fromScalars(begin, end).toUtf8();
        lattice->set_sentence(slice.constData(), size_t(slice.size()));
        if (!t->tagger->parse(lattice.get())) {
            qCWarning(lcDeviceReader) << "the tokenizer failed:" << lattice->what();
            return {};
        }
        appendPieces(*lattice, slice, offset, out);
        offset += slice.size();
    }
    return out;
}

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A small kana or the prolonged sound mark: no word begins with one. The tokenizer
// still starts an unknown word there inside a long kana run (いじ / ょうです), which
// would leave a reading that begins halfway through a sound.
bool continuesWord(QStringView surface)
{
    const Unicode::Scalars scalars = Unicode::scalars(surface);
    if (scalars.empty()) return false;
    const char32_t first = scalars.front();
    return Markup::isWordStartMark(first) && !Unicode::isPunctuation(first) && !Unicode::isSymbol(first);
}

// Whether the text ends in kana (or ー), the only place a small kana or ー can go on from.
bool endsInKana(QStringView surface)
{
    const Unicode::Scalars scalars = Unicode::scalars(surface);
    if (scalars.empty()) return false;
    return Markup::isHiraganaReading(Kana::hiragana(Unicode::fromScalar(scalars.back())));
}

// The reading of a piece: the dictionary's, else the piece itself when it is written
// in kana (an unknown word of a kana run).
std::optional<QString> readingOrKana(const std::optional<QString>& reading, const QString& surface)
{
    if (reading) return reading;
    const QString kana = Kana::hiragana(surface);
    if (Markup::isHiraganaReading(kana)) return kana;
    return std::nullopt;
}

// The tokenizer cuts Latin words at hyphens and apostrophes (Wi / - / Fi); a run of
// Latin pieces touching each other, joiners only between letters, is one word.
QList<Piece> mergingLatinRuns(const QList<Piece>& in)
{
    QList<Piece> out;
    for (qsizetype i = 0; i < in.size();) {
        Piece merged = in.at(i);
        qsizetype next = i + 1;
        if (isLatinWord(merged.surface)) {
            while (next < in.size() && in.at(next).start == merged.end) {
                const Piece& p = in.at(next);
                if (isLatinWord(p.surface)) {
                    merged.surface += p.surface;
                    merged.end = p.end;
                    next += 1;
                } else if (isJoinersOnly(p.surface) && next + 1 < in.size() && in.at(next + 1).start == p.end
                           && isLatinWord(in.at(next + 1).surface)) {
                    merged.surface += p.surface + in.at(next + 1).surface;
                    merged.end = in.at(next + 1).end;
                    next += 2;
                } else {
                    break;
                }
            }
            merged.feature.clear();
        }
        out.append(std::move(merged));
        i = next;
    }
    return out;
}

}

const QStringList& particleSurfaces()
{
    static const QStringList surfaces{QStringLiteral("は"), QStringLiteral("へ"), QStringLiteral("を")};
    return surfaces;
}

const QSet<char32_t>& latinJoiners()
{
    static const QSet<char32_t> joiners{U'\u002D', U'\u2010', U'\u2011', U'\u0027', U'\u2019'};
    return joiners;
}

bool isLatinWord(QStringView word)
{
    const QSet<char32_t>& joiners = latinJoiners();
    bool letter = false;
    for (char32_t c : Unicode::scalars(word)) {
        if (Markup::isLatin(c))
            letter = true;
        else if (!joiners.contains(c))
            return false;
    }
    return letter;
}

bool isAvailable()
{
    return tokenizer()->tagger != nullptr;
}

QString dictionaryFolder()
{
    return tokenizer()->folder;
}

void useDictionary(const QString& folder)
{
    std::shared_ptr<const Tokenizer> made = open(folder.isEmpty() ? QString::fromLatin1(pinnedFolder) : folder);
    std::lock_guard guard(tokenizerLock());
    current().swap(made);
}

QList<HeardToken> read(const QString& text)
{
    const QString folded = HeardNormalizing::fold(text);
    if (folded.isEmpty()) return {};
    const QByteArray sentence = folded.toUtf8();

    QList<HeardToken> tokens;
    qsizetype previousEnd = -1;
    for (const Piece& piece : mergingLatinRuns(pieces(Unicode::scalars(folded)))) {
        // Punctuation and symbols are not words, whatever part of speech the
        // dictionary gives them (it calls an ASCII colon a noun).
        if (isPunctuationOnly(piece.surface)) continue;

        // Keep the colon of a clock time between its two digit groups (10:30).
        const qsizetype e = previousEnd;
        if (e >= 1 && piece.start == e + 1 && sentence.at(e) == ':' && isAsciiDigit(sentence.at(e - 1))
            && isAsciiDigit(sentence.at(piece.start)))
            tokens.append(HeardToken{QStringLiteral(":"), std::nullopt, false});

        // A piece that begins with a small kana or ー finishes the word before it.
        if (piece.start == previousEnd && !tokens.isEmpty() && continuesWord(piece.surface)
            && endsInKana(tokens.last().surface)) {
            HeardToken& last = tokens.last();
            const std::optional<QString> before = readingOrKana(last.reading, last.surface);
            const std::optional<QString> more = readingOrKana(dictionaryReading(piece.feature), piece.surface);
            last.reading = before && more ? std::optional(*before + *more) : std::nullopt;
            last.surface += piece.surface;
            last.particle = false;
            previousEnd = piece.end;
            continue;
        }

        HeardToken token;
        token.surface = piece.surface;
        if (!isLatinWord(piece.surface)) token.reading = dictionaryReading(piece.feature);
        token.particle = particleSurfaces().contains(piece.surface);
        tokens.append(std::move(token));
        previousEnd = piece.end;
    }
    return tokens;
}

}
