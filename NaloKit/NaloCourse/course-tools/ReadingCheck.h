#pragma once
#include "Course.h"
#include "Json.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <expected>
#include <utility>
#include <variant>

// Finds the course texts the system analyzer reads otherwise than the course's markup,
// and holds them against the authors' resolutions ("ours", or "analyzer: <why>").
namespace ReadingCheck {

struct Disagreement {
    QString display;   // the written form; the resolution key
    QString ours;      // the markup's reading
    QString analyzer;  // the analyzer's reading, folded the same way
    friend bool operator==(const Disagreement&, const Disagreement&) = default;
};

struct Report {
    qint64 checked = 0;
    QList<Disagreement> disagreements;
    QList<Disagreement> unresolved;
    QStringList stale;  // ascending by scalar
    bool failed() const { return !unresolved.isEmpty() || !stale.isEmpty(); }
    friend bool operator==(const Report&, const Report&) = default;
};

// Two resolution files that settle one key differently.
struct ResolutionClash {
    QString key;
    QStringList files;  // the two file names, ascending
    QString description() const;
    friend bool operator==(const ResolutionClash&, const ResolutionClash&) = default;
};

// A folder or file that could not be read.
struct FileError {
    QString path;
    QString reason;
    friend bool operator==(const FileError&, const FileError&) = default;
};

using LoadError = std::variant<FileError, JsonError, ResolutionClash>;
QString message(const LoadError& error);

// Display text → resolution. Keys are kept as written; files whose name begins with
// "reading-resolutions" and ends in ".json" take part, in file-name order.
using Resolutions = QMap<QString, QString>;

std::expected<Resolutions, LoadError> loadResolutions(const QString& folder);
bool isResolution(const QString& value);

// Every distinct parseable course text as (written form, markup).
QList<std::pair<QString, QString>> courseTexts(const Course& course);
// The number of texts checked and the disagreements, in text order.
std::pair<qint64, QList<Disagreement>> disagreements(const Course& course);
Report check(const Course& course, const Resolutions& resolutions);
QString summary(const Report& report);

}
