#pragma once
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class OnboardingScreen;

// The seventeen things the onboarding stage (and the one-column layout) can ask for,
// each wired to one operation of the flow or the screen. Neither layout reaches the
// flow's operations any other way.
class OnboardingActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the onboarding screen")

public:
    explicit OnboardingActions(OnboardingScreen& screen);

    Q_INVOKABLE void begin();
    Q_INVOKABLE void skip();
    Q_INVOKABLE void again();
    Q_INVOKABLE void againYours();
    Q_INVOKABLE void allow();
    Q_INVOKABLE void notNow();
    Q_INVOKABLE void press();
    Q_INVOKABLE void release();
    Q_INVOKABLE void reveal();
    Q_INVOKABLE void mark(bool saidIt);
    Q_INVOKABLE void goOn();
    Q_INVOKABLE void playRow(int row);
    Q_INVOKABLE void keep();
    Q_INVOKABLE void share();
    Q_INVOKABLE void next();
    Q_INVOKABLE void continueFromHear();
    Q_INVOKABLE void start();

private:
    QPointer<OnboardingScreen> m_screen;
};
