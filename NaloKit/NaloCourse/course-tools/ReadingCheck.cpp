/*
 * Compares how the device analyzer reads each distinct course text with the reading its markup
 * gives, and holds every difference against the authors' resolutions. courseTexts gathers the
 * parseable texts, and disagreements sends each written form through DeviceReader, comparing mora
 * keys with those of the markup. loadResolutions merges the resolution JSON files of one folder
 * into a single map that check takes. check sorts that map into stale keys, resolved disagreements
 * and unresolved ones. summary turns the Report into console text.
 */
#include "ReadingCheck.h"

#include "CourseLoader.h"
#include "DeviceReader.h"
#include "Kana.h"
#include "Markup.h"
#include "ToolText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace ReadingCheck {

namespace {

// Each analyzer token becomes one all-kana word: its reading when the analyzer gave one, otherwise
// its surface, with its particle flag kept. This lets Kana::keys fold both sides the same way.
QList<MarkupWord> tokenWords(const QList<HeardToken>& tokens)
{
    QList<MarkupWord> words;
    for (const HeardToken& token : tokens)
        words.append(MarkupWord{{MarkupSegment::kana(token.reading.value_or(token.surface))}, token.particle});
    return words;
}

}

// Reads, for example: reading-check: "key" is resolved two ways, in a.json and b.json.
QString ResolutionClash::description() const
{
    return QStringLiteral("reading-check: \"") + key + QStringLiteral("\" is resolved two ways, in ")
           + files.join(QStringLiteral(" and "));
}

// The first two tests rule out ResolutionClash and FileError, so the final std::get can only meet
// a JsonError.
QString message(const LoadError& error)
{
    if (const auto* clash = std::get_if<ResolutionClash>(&error)) return clash->description();
    if (const auto* file = std::get_if<FileError>(&error)) return file->path + QStringLiteral(": ") + file->reason;
    return std::get<JsonError>(error).message;
}

// Accepts exactly "ours", or "analyzer:" followed by text that ToolText::isBlank does not call
// blank. The comparison is exact, so "Ours" is rejected.
bool isResolution(const QString& value)
{
    if (value == u"ours") return true;
    const QString prefix = QStringLiteral("analyzer:");
    return value.startsWith(prefix) && !ToolText::isBlank(QStringView(value).mid(prefix.size()));
}

// Any read, JSON or clash error returns at once and no partial map is given back. Within a file,
// keys go in scalar order, so the spelling kept for keys that share a canonical form is the first
// in that order.
std::expected<Resolutions, LoadError> loadResolutions(const QString& folder)
{
    const QFileInfo info(folder);
    // A path that is missing or names a file ends here with "not a folder".
    if (!info.isDir()) return std::unexpected(FileError{folder, QStringLiteral("not a folder")});
    const QDir dir(folder);
    QStringList files;
    // QDir's name filters ignore case: the name is tested exactly here.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        // suffix() is the text after the last dot, so "reading-resolutions.old.json" also takes
        // part.
        if (name.startsWith(u"reading-resolutions") && QFileInfo(name).suffix() == u"json")
            files.append(dir.filePath(name));
    }
    // Sorting the names makes the merge, and the file named in a clash, the same on every run.
    CourseLoader::sortByFileName(files);

    // Keyed by canonical form; the key as first written is kept for the result.
    struct Entry {
        QString key;
        QString value;
        QString file;
    };
    // Canonical key to entry. `order` records each canonical key once, when it is first met.
    QHash<QString, Entry> merged;
    QStringList order;
    for (const QString& path : files) {
        const QString name = QFileInfo(path).fileName();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return std::unexpected(FileError{path, file.errorString()});
        const QByteArray data = file.readAll();
        // readAll can stop partway, so the device error is checked after the read as well as at
        // open.
        if (file.error() != QFileDevice::NoError) return std::unexpected(FileError{path, file.errorString()});
        auto object = Json::parse(data);
        if (!object) return std::unexpected(JsonError{name + QStringLiteral(": ") + object.error().message});
        auto map = Json::decode<QMap<QString, QString>>(*object);
        if (!map) return std::unexpected(JsonError{name + QStringLiteral(": ") + map.error().message});
        QStringList keys = map->keys();
        ToolText::sortByScalar(keys);
        for (const QString& key : keys) {
            const QString value = map->value(key);
            const QString k = ToolText::key(key);
            auto it = merged.find(k);
            if (it == merged.end()) {
                merged.insert(k, Entry{key, value, name});
                order.append(k);
            } else if (it->value == value) {
                it->file = name;
            } else {
                // The clash reports the key as it is spelled in the current file, and the two file
                // names sorted.
                QStringList names{it->file, name};
                ToolText::sortByScalar(names);
                return std::unexpected(ResolutionClash{key, names});
            }
        }
    }
    Resolutions out;
    for (const QString& k : order)
        out.insert(merged[k].key, merged[k].value);
    return out;
}

// Texts are taken from lines, phrase answers, prompt answers and branch answers, in that order.
// Markup that fails to parse is dropped, and only the first copy of a markup is kept. Two
// different markups with the same written form both stay.
QList<std::pair<QString, QString>> courseTexts(const Course& course)
{
    QStringList texts;
    for (const Line& line : course.allLines())
        texts.append(line.text);
    for (const Phrase& phrase : course.phrases())
        texts.append(phrase.acceptedAnswers());
    for (const Lesson& lesson : course.allLessons()) {
        for (const Prompt& prompt : lesson.makeItYours)
            texts.append(prompt.accepted);
        for (const ExchangeStep& step : lesson.yourTurn)
            for (const Branch& branch : step.branches)
                texts.append(branch.accepted);
    }
    QList<std::pair<QString, QString>> out;
    ToolText::TextSet taken;
    for (const QString& markup : texts) {
        const auto line = Markup::parse(markup);
        if (!line || !taken.insert(markup)) continue;
        out.append({line->text(), markup});
    }
    return out;
}

std::pair<qint64, QList<Disagreement>> disagreements(const Course& course)
{
    const auto texts = courseTexts(course);
    QList<Disagreement> found;
    for (const auto& [written, markup] : texts) {
        // courseTexts kept only markup that parses, so `line` always holds a value here.
        const auto line = Markup::parse(markup);
        const QList<MarkupWord> analyzerWords = tokenWords(DeviceReader::read(written));
        // Texts whose mora keys match are not reported, yet they still count in the first value
        // returned.
        if (Kana::keys(line->words) == Kana::keys(analyzerWords)) continue;
        QString analyzer;
        for (const MarkupWord& word : analyzerWords)
            analyzer += word.reading();
        found.append(Disagreement{written, line->reading(), analyzer});
    }
    return {qint64(texts.size()), found};
}

// A resolution key that matches no disagreement's display is stale, whatever its value. A key that
// matches but fails isResolution, such as "theirs", leaves its disagreement unresolved.
// Disagreements that share a display share one resolution.
Report check(const Course& course, const Resolutions& resolutions)
{
    Report report;
    std::tie(report.checked, report.disagreements) = disagreements(course);
    ToolText::TextSet displays;
    for (const Disagreement& d : report.disagreements)
        displays.insert(d.display);
    ToolText::TextSet resolved;
    for (auto it = resolutions.begin(); it != resolutions.end(); ++it) {
        if (!displays.contains(it.key()))
            report.stale.append(it.key());
        else if (isResolution(it.value()))
            resolved.insert(it.key());
    }
    for (const Disagreement& d : report.disagreements)
        if (!resolved.contains(d.display)) report.unresolved.append(d);
    ToolText::sortByScalar(report.stale);
    return report;
}

// When only stale entries fail, the header still prints and reports 0 unresolved. The "Resolve
// each" hint appears only when something is unresolved.
QString summary(const Report& report)
{
    if (!report.failed())
        return QStringLiteral("reading-check: %1 texts, %2 disagreement(s) with the analyzer, all resolved")
            .arg(report.checked)
            .arg(report.disagreements.size());
    QStringList lines{QStringLiteral("reading-check: %1 unresolved disagreement(s) of %2 texts:")
                          .arg(report.unresolved.size())
                          .arg(report.checked)};
    for (const Disagreement& d : report.unresolved)
        lines.append(QStringLiteral("  ") + d.display + QStringLiteral("  ours ") + d.ours
                     + QStringLiteral("  analyzer ") + d.analyzer);
    if (!report.unresolved.isEmpty())
        lines.append(QStringLiteral("Resolve each in reading-resolutions.json as \"ours\" or \"analyzer: <why>\"."));
    if (!report.stale.isEmpty())
        lines.append(QStringLiteral("%1 stale resolution(s), remove them: ").arg(report.stale.size())
                     + report.stale.join(QStringLiteral(" / ")));
    return lines.join(u'\n');
}

}
