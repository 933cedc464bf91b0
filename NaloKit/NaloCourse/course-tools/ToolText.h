#pragma once
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

// Text rules shared by the course tools: texts are equal when canonically equivalent,
// orders go by Unicode scalar, and blank means white space only.
namespace ToolText {

// The canonical form under which texts, ids and keys are compared.
QString key(QStringView text);
bool same(QStringView a, QStringView b);
// Ascending by Unicode scalar (UTF-16 order differs above the surrogates).
bool scalarLess(QStringView a, QStringView b);
void sortByScalar(QStringList& texts);
// Empty, or White_Space characters only.
bool isBlank(QStringView text);

// A set of texts compared as canonically equivalent.
class TextSet {
public:
    // False when an equivalent text is already in the set.
    bool insert(QStringView text) { return addKey(key(text)); }
    bool contains(QStringView text) const { return m_keys.contains(key(text)); }

private:
    bool addKey(const QString& k)
    {
        if (m_keys.contains(k)) return false;
        m_keys.insert(k);
        return true;
    }
    QSet<QString> m_keys;
};

}
