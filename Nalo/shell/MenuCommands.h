#pragma once
#include "AppModel.h"
#include "LessonMenuTarget.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The menu bar's items: settings, the update items, the sections, the romaji switch
// and the Lesson menu. Holds no state of its own: what shows and is enabled follows
// the app model, the update model and the focused lesson.
class MenuCommands : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppModel* app READ app WRITE setApp NOTIFY appChanged)
    // The lesson on top of the shown Speak stack, or null.
    Q_PROPERTY(LessonMenuTarget* lesson READ lesson WRITE setLesson NOTIFY lessonChanged)
    Q_PROPERTY(bool lessonFocused READ lessonFocused NOTIFY lessonChanged)
    Q_PROPERTY(bool canGoOn READ canGoOn NOTIFY canGoOnChanged)
    Q_PROPERTY(QString cantTalkTitle READ cantTalkTitle NOTIFY cantTalkTitleChanged)
    // Whether the application menu has an update item at all.
    Q_PROPERTY(bool hasUpdateItem READ hasUpdateItem NOTIFY appChanged)
public:
    using QObject::QObject;

    static QString cantTalkTitle(bool cantTalkForNow);

    AppModel* app() const { return m_app; }
    void setApp(AppModel* app);
    LessonMenuTarget* lesson() const { return m_lesson; }
    void setLesson(LessonMenuTarget* lesson);
    bool lessonFocused() const { return m_lesson != nullptr; }
    bool canGoOn() const { return m_lesson && m_lesson->canGoOn(); }
    QString cantTalkTitle() const;
    bool hasUpdateItem() const;

    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void checkForUpdates();
    Q_INVOKABLE void selectSection(const QString& section);
    Q_INVOKABLE void toggleRomaji();
    Q_INVOKABLE void playLine(bool slow);
    Q_INVOKABLE void toggleCantTalk();
    Q_INVOKABLE void next();

signals:
    void appChanged();
    void lessonChanged();
    void canGoOnChanged();
    void cantTalkTitleChanged();

private:
    AppModel* lessonApp() const;
    void watchCantTalk();

    QPointer<AppModel> m_app;
    QPointer<LessonMenuTarget> m_lesson;
    QMetaObject::Connection m_cantTalkConnection;
};
