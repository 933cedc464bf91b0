#pragma once
#include "AppModel.h"
#include "Route.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// One section's navigation stack follows that section's path in the app model: each
// change of the path becomes how many screens to pop and which routes to push, so the
// stack view only ever mirrors the model. Review has no path; its stack stays at the
// root.
class SectionStack : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppModel* app READ app WRITE setApp NOTIFY appChanged)
    // "speak", "talk" or "review".
    Q_PROPERTY(QString section READ section WRITE setSection NOTIFY sectionChanged)
    Q_PROPERTY(int depth READ depth NOTIFY depthChanged)
    // Whether the section switcher stands in the toolbar over the top screen.
    Q_PROPERTY(bool showsSwitcher READ showsSwitcher NOTIFY depthChanged)
public:
    struct Diff {
        qint64 pops = 0;
        QList<Route> pushes;
        friend bool operator==(const Diff&, const Diff&) = default;
    };
    // The pops and pushes that turn the shown routes into the path: everything above
    // their common beginning goes, the rest of the path comes.
    static Diff diff(const QList<Route>& shown, const QList<Route>& path);
    // Over a section's root and a unit's page; not over a lesson or a Talk scene, whose
    // own bars take the toolbar's place.
    static bool showsSwitcher(const QList<Route>& shown);
    // {kind: "unit"|"lesson"|"talk", unitIndex, id} for the views.
    static QVariantMap routeValue(const Route& route);

    using QObject::QObject;

    AppModel* app() const { return m_app; }
    void setApp(AppModel* app);
    QString section() const { return m_section; }
    void setSection(const QString& section);
    int depth() const { return int(m_shown.size()); }
    bool showsSwitcher() const { return showsSwitcher(m_shown); }
    const QList<Route>& shown() const { return m_shown; }

    // Brings the stack to the section's path: called once the stack view exists.
    Q_INVOKABLE void start();
    // The stack's back control: drops the top of the section's path.
    Q_INVOKABLE void goBack();
    // Whether the course has a lesson with that id (an unknown one shows an empty screen).
    Q_INVOKABLE bool hasLesson(const QString& id) const;

signals:
    void appChanged();
    void sectionChanged();
    void depthChanged();
    // The stack view pops `pops` screens, then pushes a screen for each route.
    void sync(int pops, const QVariantList& pushes);

private:
    QList<Route> path() const;
    void follow();

    QPointer<AppModel> m_app;
    QString m_section;
    QList<Route> m_shown;
    bool m_started = false;
    QMetaObject::Connection m_pathConnection;
};
