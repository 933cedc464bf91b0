/*
 * Declares the header model for QML. Partner details notify on inputsChanged, since they change
 * only when app or session is set; goal counts, open state, the goal list and justMet notify on
 * changed, which also fires after every inputsChanged. m_met holds the last met set seen,
 * m_justMet the label being announced and m_clear the task that clears it.
 */
#pragma once
#include "AppModel.h"
#include "TalkSession.h"
#include "Task.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The Talk header: who the partner is, the goals met and the next one, the list of goals
// opened or closed for the whole scene, and "Goal met: …" for 2.5 s after a goal is met.
class TalkHeaderModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppModel* app READ app WRITE setApp NOTIFY inputsChanged)
    Q_PROPERTY(TalkSession* session READ session WRITE setSession NOTIFY inputsChanged)
    Q_PROPERTY(bool expandedAtFirst READ expandedAtFirst WRITE setExpandedAtFirst NOTIFY inputsChanged)
    Q_PROPERTY(QString partnerName READ partnerName NOTIFY inputsChanged)
    Q_PROPERTY(QString role READ role NOTIFY inputsChanged)
    Q_PROPERTY(QString initial READ initial NOTIFY inputsChanged)
    Q_PROPERTY(QString portrait READ portrait NOTIFY inputsChanged)
    Q_PROPERTY(double fraction READ fraction NOTIFY changed)
    Q_PROPERTY(QString count READ count NOTIFY changed)
    Q_PROPERTY(bool expanded READ expanded NOTIFY changed)
    // Maps of id, label and met, in the scene's order.
    Q_PROPERTY(QVariantList goals READ goals NOTIFY changed)
    Q_PROPERTY(QString nextGoal READ nextGoal NOTIFY changed)
    Q_PROPERTY(QString justMet READ justMet NOTIFY changed)
    Q_PROPERTY(QString accessibleLabel READ accessibleLabel NOTIFY changed)
    Q_PROPERTY(QString accessibleHint READ accessibleHint NOTIFY changed)
public:
    explicit TalkHeaderModel(QObject* parent = nullptr);
    ~TalkHeaderModel() override;

    AppModel* app() const { return m_app; }
    void setApp(AppModel* app);
    TalkSession* session() const { return m_session; }
    void setSession(TalkSession* session);
    bool expandedAtFirst() const { return m_expandedAtFirst; }
    void setExpandedAtFirst(bool expanded);

    QString partnerName() const;
    QString role() const;
    QString initial() const;
    QString portrait() const;
    double fraction() const;
    QString count() const;
    bool expanded() const;
    QVariantList goals() const;
    QString nextGoal() const;
    QString justMet() const { return m_justMet; }
    QString accessibleLabel() const;
    QString accessibleHint() const;

    Q_INVOKABLE void toggle();
    // How long justMet keeps a label before the scheduled clear empties it.
    static constexpr auto goalMetShown = std::chrono::milliseconds(2500);

signals:
    void inputsChanged();
    void changed();

private:
    // Runs on the session's metChanged and compares against m_met to find what is new.
    void metChanged();
    qint64 metCount() const;
    std::optional<Speaker> speaker() const;

    QPointer<AppModel> m_app;
    QPointer<TalkSession> m_session;
    // Open state used until the session records one through setGoalsOpen.
    bool m_expandedAtFirst = false;
    // Baseline the next metChanged is compared against, seeded when the session is set.
    QSet<QString> m_met;
    QString m_justMet;
    // The running clear for m_justMet; the destructor cancels it.
    Task<> m_clear;
};
