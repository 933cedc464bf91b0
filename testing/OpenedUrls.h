#pragma once
#include <QList>
#include <QObject>
#include <QUrl>

// Catches the addresses of one scheme that the program hands the desktop to open
// (QDesktopServices, Qt.openUrlExternally) while it lives: nothing reaches a browser.
// The handler is process-wide: a case that makes one runs in a process of its own.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    explicit OpenedUrls(const QString& scheme);
    ~OpenedUrls() override;

    const QList<QUrl>& urls() const { return m_urls; }

public slots:
    void open(const QUrl& url) { m_urls.append(url); }

private:
    QString m_scheme;
    QList<QUrl> m_urls;
};
