#pragma once
#include "TextStyles.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The rich text a MixedText or CourseText view shows for a piece of course copy,
// rebuilt whenever the copy, the romaji switch or the exceptions change. Every piece
// of the copy is escaped, so no copy can carry markup of its own.
class MixedTextContent : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString copy READ copy WRITE setCopy NOTIFY inputChanged)
    Q_PROPERTY(bool showRomaji READ showRomaji WRITE setShowRomaji NOTIFY inputChanged)
    Q_PROPERTY(QVariantMap romajiExceptions READ romajiExceptions WRITE setRomajiExceptions NOTIFY inputChanged)
    // MixedText: romaji in graphite under ink, and hair spaces where Japanese glyphs
    // leave enough blank. CourseText: neither.
    Q_PROPERTY(bool mixed READ mixed WRITE setMixed NOTIFY inputChanged)
    Q_PROPERTY(TextStyles::Style style READ style WRITE setStyle NOTIFY inputChanged)
    // The colour the text is drawn in.
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY inputChanged)
    Q_PROPERTY(QString richText READ richText NOTIFY richTextChanged)
public:
    using QObject::QObject;

    QString copy() const { return m_copy; }
    void setCopy(const QString& copy);
    bool showRomaji() const { return m_showRomaji; }
    void setShowRomaji(bool showRomaji);
    QVariantMap romajiExceptions() const { return m_romajiExceptions; }
    void setRomajiExceptions(const QVariantMap& exceptions);
    bool mixed() const { return m_mixed; }
    void setMixed(bool mixed);
    TextStyles::Style style() const { return m_style; }
    void setStyle(TextStyles::Style style);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    QString richText() const { return m_richText; }

signals:
    void inputChanged();
    void richTextChanged();

private:
    template <class T>
    void assign(T& field, const T& value);
    void rebuild();

    QString m_copy;
    bool m_showRomaji = true;
    QVariantMap m_romajiExceptions;
    bool m_mixed = true;
    TextStyles::Style m_style = TextStyles::Body;
    QColor m_color;
    QString m_richText;
};
