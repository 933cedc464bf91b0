#pragma once
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QString>
#include <QUrl>

#include <functional>

// Sharing a prepared recording: a "Save a copy…" dialog in place of a share picker.
// The delegate learns how the share ends (saved, cancelled, or the dialog or its window
// gone) and runs its `finished` action exactly once, on the main thread after the event
// that ended it, so the presenter can delete the file it prepared. A copy that can't be
// saved is said over the window, with the file and the reason. A process-wide slot names
// the share in progress; a delegate leaves the slot alone when a newer share has taken it.
class ShareDelegate : public QObject {
    Q_OBJECT
public:
    using Finished = std::function<void()>;

    // `source` is the file to share.
    ShareDelegate(QString source, Finished finished);
    ~ShareDelegate() override;

    // The share in progress, or none. Main thread only.
    static ShareDelegate* current();
    static void setCurrent(ShareDelegate* delegate);

    // Shows the dialog over the window, proposing the file's name in the Music folder
    // (else the home folder). False, and nothing shown, without a visible window.
    static bool present(QQuickWindow* window, const QString& source, Finished finished);
    // Where the dialog opens and the name it proposes.
    static QUrl proposedFile(const QString& source);

    // How the share ended. Only the first ending counts. `saved` writes the copy; when it
    // can't, it tells the learner over the window the dialog was shown on.
    Q_INVOKABLE void saved(const QUrl& target);
    Q_INVOKABLE void cancelled();
    void abandoned();

    bool isFinishing() const { return m_finishing; }

private:
    void finish();

    QString m_source;
    Finished m_finished;
    QPointer<QQuickWindow> m_window;
    bool m_finishing = false;
};
