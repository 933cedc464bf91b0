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

#include <expected>

namespace {

Q_LOGGING_CATEGORY(shareLog, "nalo.share")

QPointer<ShareDelegate>& slot()
{
    static QPointer<ShareDelegate> current;
    return current;
}

// Copies the whole file or nothing: the copy appears only once every byte is written.
// Why it couldn't, when it couldn't.
std::expected<void, QString> copyFile(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) return std::unexpected(source.errorString());
    // A file written over keeps its mode; a new one is the learner's, in their own folder,
    // and takes their umask rather than the one the program keeps its own files under.
    const bool isNew = !QFileInfo::exists(to);
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly)) return std::unexpected(target.errorString());
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 16);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError) {
            target.cancelWriting();
            return std::unexpected(source.errorString());
        }
        if (target.write(chunk) != chunk.size()) {
            const QString reason = target.errorString();
            target.cancelWriting();
            return std::unexpected(reason);
        }
    }
    // The last bytes wait in the file's buffer; written out by commit, their failure (a
    // full disk) loses its reason when the file closes. Written here, it keeps it.
    if (!target.flush()) {
        const QString reason = target.errorString();
        target.cancelWriting();
        return std::unexpected(reason);
    }
    if (!target.commit()) return std::unexpected(target.errorString());
    if (isNew) ::chmod(QFile::encodeName(to).constData(), LearnerUmask::fileMode());
    return {};
}

QQmlEngine* engineOf(QQuickWindow* window)
{
    QQmlEngine* engine = qmlEngine(window);
    return engine ? engine : qmlEngine(window->contentItem());
}

// A dialog of Qt Quick's over the window, made from `qml` in `context` with `properties`
// set before it is complete; it lives with the window's content. Null when it can't be made.
QObject* makeDialog(QQuickWindow* window, QQmlContext* context, const QByteArray& qml, const QVariantMap& properties)
{
    QQmlComponent component(context->engine());
    component.setData("import QtQuick\nimport QtQuick.Dialogs\n" + qml, QUrl());
    QObject* dialog = component.beginCreate(context);
    if (!dialog) {
        qCWarning(shareLog) << "Could not make a dialog:" << component.errorString();
        return nullptr;
    }
    dialog->setParent(window->contentItem());
    dialog->setProperty("parentWindow", QVariant::fromValue(static_cast<QWindow*>(window)));
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        dialog->setProperty(it.key().toUtf8().constData(), it.value());
    component.completeCreate();
    return dialog;
}

// Says over the window that the copy was not saved, and why: the program writes the copy
// itself, so without it the learner would look for a file that isn't there. The message
// goes when it is closed.
void tellNotSaved(QQuickWindow* window, const QUrl& target, const QString& reason)
{
    QQmlEngine* engine = window ? engineOf(window) : nullptr;
    if (!engine) return;
    const QString file = target.isLocalFile() ? target.toLocalFile() : target.toDisplayString();
    // The file's name comes second: a first line with no markup keeps the message plain
    // text, whatever the learner named the file.
    QObject* message =
        makeDialog(window, engine->rootContext(),
                   "MessageDialog { title: \"Save a copy\"; buttons: MessageDialog.Ok }\n",
                   {{QStringLiteral("text"), QStringLiteral("The copy could not be saved as\n“%1”.").arg(file)},
                    {QStringLiteral("informativeText"), QString(reason + u'.')}});
    if (!message) return;
    QObject::connect(message, SIGNAL(accepted()), message, SLOT(deleteLater()));
    QObject::connect(message, SIGNAL(rejected()), message, SLOT(deleteLater()));
    QMetaObject::invokeMethod(message, "open");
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
    const auto copied = target.isLocalFile() ? copyFile(m_source, target.toLocalFile())
                                             : std::unexpected(QStringLiteral("It is not a file on this computer"));
    if (!copied) {
        qCWarning(shareLog) << "Could not save a copy of the shared recording to" << target << ":" << copied.error();
        tellNotSaved(m_window, target, copied.error());
    }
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
    QQmlEngine* engine = engineOf(window);
    if (!engine) return false;

    auto* delegate = new ShareDelegate(source, std::move(finished));
    delegate->m_window = window;
    auto* context = new QQmlContext(engine->rootContext(), delegate);
    context->setContextProperty(QStringLiteral("share"), delegate);
    const QUrl proposed = proposedFile(source);
    QObject* dialog = makeDialog(window, context,
                                 "FileDialog {\n"
                                 "    title: \"Save a copy\"\n"
                                 "    fileMode: FileDialog.SaveFile\n"
                                 "    onAccepted: share.saved(selectedFile)\n"
                                 "    onRejected: share.cancelled()\n"
                                 "}\n",
                                 {{QStringLiteral("currentFolder"), proposed.adjusted(QUrl::RemoveFilename)},
                                  {QStringLiteral("selectedFile"), proposed}});
    if (!dialog) {
        delete delegate;
        return false;
    }

    setCurrent(delegate);
    // The dialog goes with its window; a share whose dialog is gone has ended.
    connect(dialog, &QObject::destroyed, delegate, &ShareDelegate::abandoned);
    connect(delegate, &QObject::destroyed, dialog, &QObject::deleteLater);
    QMetaObject::invokeMethod(dialog, "open");
    return true;
}
