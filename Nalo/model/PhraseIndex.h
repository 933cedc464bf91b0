#pragma once
#include "Course.h"

#include <QHash>
#include <QString>

// The course's phrases by id, built once for work that looks up many ids (a Review
// run over a large deck); the same answers as Course::phrase: the first phrase with
// the id wins.
class PhraseIndex {
public:
    explicit PhraseIndex(const Course& course) : m_phrases(course.phrases())
    {
        m_positions.reserve(m_phrases.size());
        for (qsizetype i = 0; i < m_phrases.size(); ++i)
            if (!m_positions.contains(m_phrases.at(i).id)) m_positions.insert(m_phrases.at(i).id, i);
    }

    const Phrase* find(const QString& id) const
    {
        const auto found = m_positions.constFind(id);
        return found == m_positions.cend() ? nullptr : &m_phrases.at(*found);
    }
    bool contains(const QString& id) const { return m_positions.contains(id); }

private:
    QList<Phrase> m_phrases;
    QHash<QString, qsizetype> m_positions;
};
