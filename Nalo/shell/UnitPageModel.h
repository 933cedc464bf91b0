#pragma once
#include "AppModel.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The page of one unit: its title and situation, its hero photograph, and one card per
// lesson marking the lesson to take next and those done. An index outside the course's
// units gives an empty page.
class UnitPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppModel* app READ app WRITE setApp NOTIFY appChanged)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged)
    Q_PROPERTY(bool valid READ valid NOTIFY contentChanged)
    Q_PROPERTY(int number READ number NOTIFY contentChanged)
    Q_PROPERTY(QString title READ title NOTIFY contentChanged)
    Q_PROPERTY(QString situation READ situation NOTIFY contentChanged)
    // The hero's wide photograph; empty for no hero.
    Q_PROPERTY(QString photograph READ photograph NOTIFY contentChanged)
    // The hero's label sits at the bottom right instead of the bottom left.
    Q_PROPERTY(bool trailingLabel READ trailingLabel NOTIFY contentChanged)
    // One map per lesson: id, title, phrases (Japanese lines), isCurrent, isDone, mark
    // ("Start", "Continue" or empty).
    Q_PROPERTY(QVariantList lessons READ lessons NOTIFY contentChanged)
public:
    // The widest the padded column grows.
    static constexpr double columnWidth = 760;

    using QObject::QObject;

    AppModel* app() const { return m_app; }
    void setApp(AppModel* app);
    int index() const { return m_index; }
    void setIndex(int index);
    bool valid() const { return m_valid; }
    int number() const { return m_number; }
    QString title() const { return m_title; }
    QString situation() const { return m_situation; }
    QString photograph() const { return m_photograph; }
    bool trailingLabel() const { return m_trailingLabel; }
    QVariantList lessons() const { return m_lessons; }

    Q_INVOKABLE void openLesson(const QString& id);

signals:
    void appChanged();
    void indexChanged();
    void contentChanged();

private:
    void rebuild();

    QPointer<AppModel> m_app;
    int m_index = 0;
    bool m_valid = false;
    int m_number = 0;
    QString m_title;
    QString m_situation;
    QString m_photograph;
    bool m_trailingLabel = false;
    QVariantList m_lessons;
};
