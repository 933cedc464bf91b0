#include "ShareDelegate.h"

#include "LearnerUmask.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSaveFile>
#include <QStandardPaths>

#include <sys/stat.h>

namespace {

Q_LOGGING_CATEGORY(shareLog, "nalo.share")

QPointer<ShareDelegate>& slot()
{
    static QPointer<ShareDelegate> current;
    return current;
}

// Copies the whole file or nothing: the copy appears only once every byte is written.
bool copyFile(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) return false;
    // A file written over keeps its mode; a new one is the learner's, in their own folder,
    // and takes their umask rather than the one the program keeps its own files under.
    const bool isNew = !QFileInfo::exists(to);
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly)) return false;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 16);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError) {
            target.cancelWriting();
            return false;
        }
        if (target.write(chunk) != chunk.size()) {
            target.cancelWriting();
            return false;
        }
    }
    if (!target.commit()) return false;
    if (isNew) ::chmod(QFile::encodeName(to).constData(), LearnerUmask::fileMode());
    return true;
}

}

ShareDelegate::ShareDelegate(QString source, Finished finished)
    : m_source(std::move(source)),
      m_finished(std::move(finished))
{}

ShareDelegate::~ShareDelegate() = default;

ShareDelegate* ShareDelegate::current()
{
    return slot();
}

void ShareDelegate::setCurrent(ShareDelegate* delegate)
{
    slot() = delegate;
}

void ShareDelegate::saved(const QUrl& target)
{
    if (m_finishing) return;
    if (!target.isLocalFile() || !copyFile(m_source, target.toLocalFile()))
        qCWarning(shareLog) << "Could not save a copy of the shared recording to" << target;
    finish();
}

void ShareDelegate::cancelled()
{
    finish();
}

void ShareDelegate::abandoned()
{
    finish();
}

void ShareDelegate::finish()
{
    if (m_finishing) return;
    m_finishing = true;
    // Never inside the dialog's own signal: the action may delete what the dialog shows.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_finished) m_finished();
            if (slot() == this) slot() = nullptr;
            deleteLater();
        },
        Qt::QueuedConnection);
}

QUrl ShareDelegate::proposedFile(const QString& source)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    return QUrl::fromLocalFile(QDir(folder).filePath(QFileInfo(source).fileName()));
}

bool ShareDelegate::present(QQuickWindow* window, const QString& source, Finished finished)
{
    if (!window || !window->isVisible()) return false;
    QQmlEngine* engine = qmlEngine(window);
    if (!engine) engine = qmlEngine(window->contentItem());
    if (!engine) return false;

    auto* delegate = new ShareDelegate(source, std::move(finished));
    auto* context = new QQmlContext(engine->rootContext(), delegate);
    context->setContextProperty(QStringLiteral("share"), delegate);
    QQmlComponent component(engine);
    component.setData("import QtQuick\nimport QtQuick.Dialogs\n"
                      "FileDialog {\n"
                      "    title: \"Save a copy\"\n"
                      "    fileMode: FileDialog.SaveFile\n"
                      "    onAccepted: share.saved(selectedFile)\n"
                      "    onRejected: share.cancelled()\n"
                      "}\n",
                      QUrl());
    const QUrl proposed = proposedFile(source);
    QObject* dialog = component.beginCreate(context);
    if (!dialog) {
        qCWarning(shareLog) << "Could not make the save dialog:" << component.errorString();
        delete delegate;
        return false;
    }
    dialog->setParent(window->contentItem());
    dialog->setProperty("parentWindow", QVariant::fromValue(static_cast<QWindow*>(window)));
    dialog->setProperty("currentFolder", proposed.adjusted(QUrl::RemoveFilename));
    dialog->setProperty("selectedFile", proposed);
    component.completeCreate();

    setCurrent(delegate);
    // The dialog goes with its window; a share whose dialog is gone has ended.
    connect(dialog, &QObject::destroyed, delegate, &ShareDelegate::abandoned);
    connect(delegate, &QObject::destroyed, dialog, &QObject::deleteLater);
    QMetaObject::invokeMethod(dialog, "open");
    return true;
}
