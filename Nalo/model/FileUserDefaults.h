#pragma once
#include "OwnedFolder.h"
#include "UserDefaults.h"

#include <QHash>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QString>

#include <optional>

// User defaults kept in one JSON file, read once when made and written whole, atomically,
// after every change. JSON booleans, numbers, text and arrays are stored as they are;
// the other kinds are wrapped in an object with one key naming the kind:
//     {"nalo.showRomaji": false, "nalo.settings": {"data": "<base64>"},
//      "nalo.restingUntil": {"date": 767000000.5}, "some.object": {"object": {...}}}
// An entry that is none of these is skipped. A missing file gives an empty store. A file
// that can't be read as such an object is set aside as "defaults.unreadable-<time>.json"
// (then "...-2.json", ...) and the store starts empty; if it can't be set aside, nothing
// is written this run. A file that can't be read, a link that leads to no file, or a
// folder that is not the user's leaves the store empty and unwritten for the run. Links
// at the folder and the file are the learner's: read and saved through, and kept (a file
// behind a link that can't be read as such an object is set aside in its own folder, and
// replaced in the same step), and what was read through one is saved only to the folder
// it was read from. Whenever a change can't be written, savingFails says so.
class FileUserDefaults final : public UserDefaults {
public:
    // `never`: the run could not make sure that no other program writes the file. It is
    // read, and never written, set aside or cleared of leftovers.
    enum class Writes { allowed, never };
    explicit FileUserDefaults(QString path, Writes writes = Writes::allowed);

    const QString& path() const { return m_path; }

    // "amvi/defaults.json" in the user's configuration folder ($XDG_CONFIG_HOME, else
    // ~/.config).
    static QString defaultPath(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

    std::optional<DefaultsValue> object(const QString& key) const override;
    void setObject(const QString& key, DefaultsValue value) override;
    void removeObject(const QString& key) override;

    // Deletes what writes cut short left beside the file (and beside the file a link
    // there leads to); what a live write is writing stays.
    void removeLeftovers() const;

    // The file's form of the values, and back.
    static QJsonObject encode(const QHash<QString, DefaultsValue>& values);
    static QHash<QString, DefaultsValue> decode(const QJsonObject& file);

private:
    void read();
    void write();

    QString m_path;
    Writes m_writes;
    QHash<QString, DefaultsValue> m_values;
    bool m_writable = true;  // false once this run must not write the file
    std::optional<OwnedFolder::Place> m_readFrom;
};
