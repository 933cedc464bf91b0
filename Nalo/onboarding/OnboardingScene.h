#pragma once
#include "CafePhoto.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>

#include "OnboardingFlow.h"

// The fades of one onboarding frame, from the ages of the run's marks (seconds, or
// OnboardingMarks::unset for a mark not yet set): how strongly the café shows, how
// soft and how far back it is, and how dark the scrim over it is.
struct SceneFades {
    double cafeOpacity = 0;
    double soft = 0;
    double recede = 0;
    double micDim = 0;
    friend bool operator==(const SceneFades&, const SceneFades&) = default;

    static SceneFades at(const std::function<double(const QString&)>& age, bool reduce);
};

// What the onboarding view draws behind and around the stage for one frame: the
// fades above, the café photograph's frame and look for the window, and where the
// cup stands on the stage. Nothing is stored between frames: the same moment, marks
// and window always give the same picture.
class OnboardingScene : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(OnboardingFlow* flow READ flow WRITE setFlow NOTIFY changed)
    Q_PROPERTY(double now READ now WRITE setNow NOTIFY changed)
    Q_PROPERTY(bool reduce READ reduce WRITE setReduce NOTIFY changed)
    Q_PROPERTY(QSizeF size READ size WRITE setSize NOTIFY changed)
    // False when there is no café photograph or Reduce Transparency is on: only the plain
    // backdrop shows, and the stage gets no cup rest and no wall line.
    Q_PROPERTY(bool photograph READ photograph WRITE setPhotograph NOTIFY changed)

    Q_PROPERTY(double cafeOpacity READ cafeOpacity NOTIFY changed)
    Q_PROPERTY(double soft READ soft NOTIFY changed)
    Q_PROPERTY(double recede READ recede NOTIFY changed)
    Q_PROPERTY(double scrim READ scrim NOTIFY changed)
    Q_PROPERTY(QRectF photoRect READ photoRect NOTIFY changed)
    Q_PROPERTY(double blur READ blur NOTIFY changed)
    Q_PROPERTY(double desaturation READ desaturation NOTIFY changed)
    Q_PROPERTY(double washTop READ washTop NOTIFY changed)
    Q_PROPERTY(double washMiddle READ washMiddle NOTIFY changed)
    Q_PROPERTY(double washBottom READ washBottom NOTIFY changed)
    Q_PROPERTY(double veil READ veil NOTIFY changed)
    // Where the cup's saucer goes in stage design units and the cup's scale; `hasCupRest`
    // false when there is none. `wall`: the wall line's y in design units, or undefined.
    Q_PROPERTY(bool hasCupRest READ photograph NOTIFY changed)
    Q_PROPERTY(QPointF cupSaucer READ cupSaucer NOTIFY changed)
    Q_PROPERTY(double cupScale READ cupScale NOTIFY changed)
    Q_PROPERTY(QVariant wall READ wall NOTIFY changed)
    Q_PROPERTY(QString photoName READ photoName CONSTANT)
    Q_PROPERTY(double photoAspect READ photoAspect CONSTANT)

public:
    using QObject::QObject;

    static QSizeF design() { return {1000, 680}; }

    OnboardingFlow* flow() const { return m_flow; }
    void setFlow(OnboardingFlow* flow);
    double now() const { return m_now; }
    void setNow(double now);
    bool reduce() const { return m_reduce; }
    void setReduce(bool reduce);
    QSizeF size() const { return m_size; }
    void setSize(QSizeF size);
    bool photograph() const { return m_photograph; }
    void setPhotograph(bool photograph);

    double cafeOpacity() const { return m_photograph ? m_fades.cafeOpacity : 0; }
    double soft() const { return m_fades.soft; }
    double recede() const { return m_fades.recede; }
    double scrim() const { return 0.1 * m_fades.micDim; }
    QRectF photoRect() const { return CafePhoto::cafe().fill(m_size); }
    double blur() const { return look().blur; }
    double desaturation() const { return 1 - look().saturation; }
    double washTop() const { return look().washTop; }
    double washMiddle() const { return look().washMiddle; }
    double washBottom() const { return look().washBottom; }
    double veil() const { return look().veil; }
    QPointF cupSaucer() const { return CafePhoto::cafe().cupRest(m_size, design()).saucer; }
    double cupScale() const { return CafePhoto::cafe().cupRest(m_size, design()).scale; }
    QVariant wall() const;
    static QString photoName() { return CafePhoto::cafe().name; }
    static double photoAspect() { return CafePhoto::cafe().aspect; }

signals:
    void changed();

private:
    CafePhoto::Look look() const
    {
        return CafePhoto::look(m_fades.soft, m_fades.recede, m_size.width() / design().width());
    }
    void update();

    QPointer<OnboardingFlow> m_flow;
    double m_now = 0;
    bool m_reduce = false;
    bool m_photograph = true;
    QSizeF m_size{1000, 680};
    SceneFades m_fades;
};
