#pragma once
#include "AppModel.h"
#include "Async.h"
#include "Task.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The compare card's playback and what it shows: the course voice's model answer and
// the learner's take, one after the other or each alone, with the model answer's word
// chips following the player. One playback at a time: a new one cancels the running
// one. Main thread only.
class CompareModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("AppModel.h")
    QML_ELEMENT
    Q_PROPERTY(AppModel* app READ app WRITE setApp NOTIFY inputsChanged)
    Q_PROPERTY(QString nativeID READ nativeID WRITE setNativeID NOTIFY inputsChanged)
    Q_PROPERTY(QString nativeText READ nativeText WRITE setNativeText NOTIFY inputsChanged)
    Q_PROPERTY(QString takeFile READ takeFile WRITE setTakeFile NOTIFY takeChanged)
    Q_PROPERTY(qint64 takeDurationMs READ takeDurationMs WRITE setTakeDurationMs NOTIFY takeChanged)
    Q_PROPERTY(bool autoPlay READ autoPlay WRITE setAutoPlay NOTIFY inputsChanged)

    Q_PROPERTY(QString speakerName READ speakerName NOTIFY inputsChanged)
    Q_PROPERTY(QString headingLine READ headingLine NOTIFY inputsChanged)
    Q_PROPERTY(QStringList chips READ chips NOTIFY inputsChanged)
    Q_PROPERTY(double nativeSeconds READ nativeSeconds NOTIFY nativeSecondsChanged)
    Q_PROPERTY(double takeSeconds READ takeSeconds NOTIFY takeChanged)
    Q_PROPERTY(QList<float> nativePeaks READ nativePeaks NOTIFY inputsChanged)
    Q_PROPERTY(QList<float> takePeaks READ takePeaks NOTIFY takeChanged)
    Q_PROPERTY(bool nativePlaying READ nativePlaying NOTIFY playerChanged)
    Q_PROPERTY(bool takePlaying READ takePlaying NOTIFY playerChanged)
    Q_PROPERTY(double progress READ progress NOTIFY playerChanged)
    // The chip being spoken, -1 for none.
    Q_PROPERTY(int currentWord READ currentWord NOTIFY playerChanged)
    Q_PROPERTY(bool highlighting READ highlighting NOTIFY playerChanged)

public:
    static constexpr QLatin1String takeID{"your-take"};

    explicit CompareModel(QObject* parent = nullptr);
    ~CompareModel() override;

    AppModel* app() const { return m_app; }
    void setApp(AppModel* app);
    QString nativeID() const { return m_nativeID; }
    void setNativeID(const QString& id);
    QString nativeText() const { return m_nativeText; }
    void setNativeText(const QString& text);
    QString takeFile() const { return m_takeFile; }
    void setTakeFile(const QString& file);
    qint64 takeDurationMs() const { return m_takeDurationMs; }
    void setTakeDurationMs(qint64 ms);
    bool autoPlay() const { return m_autoPlay; }
    void setAutoPlay(bool on);

    QString speakerName() const;
    QString headingLine() const;
    QStringList chips() const;
    double nativeSeconds() const;
    double takeSeconds() const { return double(m_takeDurationMs) / 1000.0; }
    QList<float> nativePeaks() const;
    QList<float> takePeaks() const;
    bool nativePlaying() const;
    bool takePlaying() const;
    double progress() const;
    bool highlighting() const { return nativePlaying() || takePlaying(); }
    int currentWord() const;

    // "Play your take", or "Play " + name + "’s line".
    Q_INVOKABLE static QString playLabel(const QString& name);
    // The word being spoken at a playback progress (0 to 1); none without words.
    static std::optional<qint64> wordIndex(const QString& text, double progress);

    Q_INVOKABLE void playNative();
    Q_INVOKABLE void playTake();
    Q_INVOKABLE void playBoth();
    // The card came on screen: plays both once by itself, after 0.6 s, when autoPlay.
    Q_INVOKABLE void appear();
    // The card left: the running playback goes no further.
    Q_INVOKABLE void disappear();

signals:
    void inputsChanged();
    // The learner's take: kept apart so that a new take leaves the model answer's chips
    // and waveform alone.
    void takeChanged();
    // Also when the player has learnt the length of the model answer's speech.
    void nativeSecondsChanged();
    void playerChanged();
    // Any playback started from the card.
    void compared();
    // The automatic playback started.
    void autoPlayed();

private:
    enum class What { native, take, both };
    void start(What what);
    static Async<> play(QPointer<CompareModel> self, What what);
    static Async<> autoPlayIn(QPointer<CompareModel> self);
    void watchPlayer();
    // A model answer without a recording is rendered now, so its length shows before it plays.
    void prepareNative();

    QPointer<AppModel> m_app;
    QString m_nativeID;
    QString m_nativeText;
    QString m_takeFile;
    qint64 m_takeDurationMs = 0;
    bool m_autoPlay = false;
    Task<> m_playing;
    Task<> m_auto;
    QList<QMetaObject::Connection> m_playerConnections;
};
