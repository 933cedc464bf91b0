/*
 * Mirrors one section's route path from the app model onto a stack view. setApp and setSection
 * choose the path to follow, the app model's path signals re-run follow only for the matching
 * section, and follow turns the difference between the shown routes and the path into a sync
 * signal. Nothing is emitted before start, and m_shown changes only in follow, so it always equals
 * the last path synced.
 */
#include "SectionStack.h"

#include "AppModel.h"

SectionStack::Diff SectionStack::diff(const QList<Route>& shown, const QList<Route>& path)
{
    qint64 common = 0;
    // Shown [unit 0, lesson a] and path [unit 0, lesson b] share one route: pop 1, push lesson b.
    // An empty path pops everything.
    while (common < shown.size() && common < path.size() && shown[common] == path[common])
        ++common;
    return {shown.size() - common, path.mid(common)};
}

QVariantMap SectionStack::routeValue(const Route& route)
{
    switch (route.kind) {
    case Route::Kind::unit:
        // Fields a kind doesn't use get 0 or an empty id, so every map carries all three keys.
        return {{QStringLiteral("kind"), QStringLiteral("unit")},
                {QStringLiteral("unitIndex"), route.unitIndex},
                {QStringLiteral("id"), QString()}};
    case Route::Kind::lesson:
        return {{QStringLiteral("kind"), QStringLiteral("lesson")},
                {QStringLiteral("unitIndex"), 0},
                {QStringLiteral("id"), route.id}};
    case Route::Kind::talk:
        return {{QStringLiteral("kind"), QStringLiteral("talk")},
                {QStringLiteral("unitIndex"), 0},
                {QStringLiteral("id"), route.id}};
    }
    return {};
}

void SectionStack::setApp(AppModel* app)
{
    if (m_app == app) return;
    if (m_app) disconnect(m_app, nullptr, this, nullptr);
    m_app = app;
    if (m_app) {
        connect(m_app, &AppModel::speakPathChanged, this, [this] {
            if (m_section == u"speak") follow();
        });
        connect(m_app, &AppModel::talkPathChanged, this, [this] {
            if (m_section == u"talk") follow();
        });
    }
    emit appChanged();
    follow();
}

void SectionStack::setSection(const QString& section)
{
    if (m_section == section) return;
    m_section = section;
    emit sectionChanged();
    follow();
}

QList<Route> SectionStack::path() const
{
    if (!m_app) return {};
    if (m_section == u"speak") return m_app->speakPath();
    if (m_section == u"talk") return m_app->talkPath();
    return {};
}

bool SectionStack::showsSwitcher(const QList<Route>& shown)
{
    return shown.isEmpty() || shown.last().kind == Route::Kind::unit;
}

void SectionStack::start()
{
    m_started = true;
    follow();
}

void SectionStack::follow()
{
    if (!m_started) return;
    const QList<Route> target = path();
    const Diff change = diff(m_shown, target);
    // An unchanged path emits nothing, so a repeated signal doesn't resync the view.
    if (change.pops == 0 && change.pushes.isEmpty()) return;
    // Updated before the signals, so handlers reading depth or showsSwitcher see the new stack.
    m_shown = target;
    QVariantList pushes;
    for (const Route& route : change.pushes)
        pushes.append(routeValue(route));
    emit depthChanged();
    emit sync(int(change.pops), pushes);
}

void SectionStack::goBack()
{
    if (!m_app) return;
    QList<Route> routes = path();
    // At the root, or for Review, which has no path, there is nothing to drop; otherwise the new
    // path returns through the path signal to follow.
    if (routes.isEmpty()) return;
    routes.removeLast();
    if (m_section == u"speak")
        m_app->setSpeakPath(std::move(routes));
    else if (m_section == u"talk")
        m_app->setTalkPath(std::move(routes));
}

bool SectionStack::hasLesson(const QString& id) const
{
    if (!m_app) return false;
    // A linear search over every lesson of every unit.
    for (const Unit& unit : m_app->course().units())
        for (const Lesson& lesson : unit.lessons)
            if (lesson.id == id) return true;
    return false;
}
