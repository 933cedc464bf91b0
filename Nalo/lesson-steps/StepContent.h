#pragma once
#include "LessonModel.h"
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class Player;

// What the lesson step screens show of the running lesson's course content: the
// exchange's lines with their speakers and Japanese, the question, the lines' lengths
// and loudness, the text mode, and the player for the playing looks. The lesson model
// holds the state; this only reads the course and the app model for the screens.
class StepContent : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("LessonModel.h")
    Q_MOC_INCLUDE("Player.h")
    Q_PROPERTY(LessonModel* lesson READ lesson WRITE setLesson NOTIFY lessonChanged)
    Q_PROPERTY(Player* player READ player NOTIFY lessonChanged)
    // The lesson's scene, else its title.
    Q_PROPERTY(QString scene READ scene NOTIFY lessonChanged)
    // Per line: id, speaker, text, translation, name, initial, japanese ({words,
    // joinsParticles, romaji}), written (the plain written text).
    Q_PROPERTY(QVariantList lines READ lines NOTIFY lessonChanged)
    Q_PROPERTY(QString questionPrompt READ questionPrompt NOTIFY lessonChanged)
    Q_PROPERTY(QStringList questionOptions READ questionOptions NOTIFY lessonChanged)
    // The option indices in the lesson's display order.
    Q_PROPERTY(QVariantList optionOrder READ optionOrder NOTIFY lessonChanged)
    Q_PROPERTY(bool hasSayIt READ hasSayIt NOTIFY lessonChanged)
    // "show", "afterFirstListen" or "earOnly".
    Q_PROPERTY(QString textMode READ textMode NOTIFY textModeChanged)
    // Per line, its length as "1.4 s": the recording's, else that of the voice's speech
    // once rendered, else "0.0 s".
    Q_PROPERTY(QStringList lengthTexts READ lengthTexts NOTIFY lengthsChanged)
public:
    explicit StepContent(QObject* parent = nullptr);

    LessonModel* lesson() const { return m_lesson; }
    void setLesson(LessonModel* lesson);
    Player* player() const;
    QString scene() const;
    QVariantList lines() const;
    QString questionPrompt() const;
    QStringList questionOptions() const;
    bool hasSayIt() const;
    QVariantList optionOrder() const;
    QString textMode() const;

    // Whether the sound-off notice shows; asked each time the content is built.
    Q_INVOKABLE bool soundOff() const;
    Q_INVOKABLE QList<float> peaks(int line) const;
    QStringList lengthTexts() const;
    QString lengthText(int line) const;
    // WaveformView.Tint as an integer, and the fraction played for a playing row.
    Q_INVOKABLE int rowTint(int line, int playingLine, const QString& playingID, const QList<int>& heard) const;
    Q_INVOKABLE double rowPlayed(int line, int playingLine, const QString& playingID, double progress) const;
    // "First speaker, line 1".
    Q_INVOKABLE QString rowName(int line) const;
    // "Ken: こんにちは。" for a conversation row.
    Q_INVOKABLE QString speakerLine(int line) const;
    // "Right. …", "Not quite. …", or empty before the answer (-1).
    Q_INVOKABLE QString questionResult(int answer) const;
    // "Show the conversation": the pending advance and playback stop, then phase 2.
    Q_INVOKABLE void showConversation();
    // A conversation row's meaning on or off.
    Q_INVOKABLE void toggleMeaning(int line);
    // A conversation row's "Show text".
    Q_INVOKABLE void revealLine(int line);

signals:
    void lessonChanged();
    void textModeChanged();
    void lengthsChanged();

private:
    QPointer<LessonModel> m_lesson;
    QMetaObject::Connection m_settingsConnection;
    QMetaObject::Connection m_lengthsConnection;
};
