#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

// Common written words whose reading depends on context (明日 あした, あす, みょうにち).
namespace MultiReading {

// Written word → its readings, most usual first. 15 rows.
const QHash<QString, QStringList>& table();

}
