#pragma once
#include "LessonModel.h"
#include "LessonStep.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// What the lesson's side panel and done screen show, worked out from the lesson model.
namespace LessonPanels {

enum class RowState { done, current, next, later };

// The state of the say-it phrase at `index` in the side panel.
RowState rowState(LessonStep step, qint64 cursor, qint64 currentIndex, qint64 sayItCount, qint64 index);
QString rowStateName(RowState state);
// The steps still to come, where listen counts as say it.
QList<LessonStep> laterSteps(LessonStep step);
QString stepTitle(LessonStep step);
// "Two prompts, answered out loud"
QString promptsDescription(qint64 count);
// "A short exchange with Mai"
QString exchangeDescription(const Lesson& lesson, const Course& course);
// "3 phrases appear after the first listen."
QString phrasesNote(qint64 count);
// "1 phrase is kept for Review."
QString keptLine(qint64 count);

}

// The side panel's rows, note and later steps for one lesson; a click on a row plays
// its phrase.
class LessonSidePanelModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LessonModel* lesson READ lesson WRITE setLesson NOTIFY changed)
    // One map per phrase found in the course: index, id, state, japanese, translation.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString note READ note NOTIFY changed)
    // One map per later step: title, description.
    Q_PROPERTY(QVariantList laterSteps READ laterSteps NOTIFY changed)
    // The current row hides its phrase until the self-check is revealed.
    Q_PROPERTY(bool hidesCurrent READ hidesCurrent NOTIFY changed)

public:
    using QObject::QObject;

    LessonModel* lesson() const { return m_lesson; }
    void setLesson(LessonModel* lesson);
    QVariantList rows() const;
    QString note() const;
    QVariantList laterSteps() const;
    bool hidesCurrent() const;
    Q_INVOKABLE void play(int index);

signals:
    void changed();

private:
    QPointer<LessonModel> m_lesson;
};

// The done screen's phrases, lines and actions for a finished lesson.
class LessonDoneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LessonModel* lesson READ lesson WRITE setLesson NOTIFY changed)
    // The first five phrases said well that the course has: japanese, translation.
    Q_PROPERTY(QVariantList phrases READ phrases NOTIFY changed)
    Q_PROPERTY(QString keptLine READ keptLine NOTIFY changed)
    // "Unit 2, Shopping, is open." or empty.
    Q_PROPERTY(QString openedLine READ openedLine NOTIFY changed)
    // "Next: At the station", "Back to Speak", or empty when the next lesson is unknown.
    Q_PROPERTY(QString primaryTitle READ primaryTitle NOTIFY changed)
    Q_PROPERTY(bool showsBack READ showsBack NOTIFY changed)

public:
    using QObject::QObject;

    LessonModel* lesson() const { return m_lesson; }
    void setLesson(LessonModel* lesson);
    QVariantList phrases() const;
    QString keptLine() const;
    QString openedLine() const;
    QString primaryTitle() const;
    bool showsBack() const;
    Q_INVOKABLE void primary();
    Q_INVOKABLE void back();

signals:
    void changed();

private:
    std::optional<Lesson> nextLesson() const;
    QPointer<LessonModel> m_lesson;
};
