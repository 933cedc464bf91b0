/*
 * Declares the partner card's QML model with three signals. Inputs notify inputsChanged; the
 * line's fixed facts (speaker, text, translation, wave heights) notify lineChanged and are reset
 * only when the flow, line or platform changes. The timed state notifies changed and is recomputed
 * at each new moment or player duration update.
 */
#pragma once
#include "OnboardingFlow.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// What the partner's card shows of one of her three lines at the frame's moment: who
// speaks, the line written on with her voice, its wave, its translation and note, and
// "Again" on the welcome. Used by the stage and, with `mac` false, by the column.
class PartnerCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(OnboardingFlow* flow READ flow WRITE setFlow NOTIFY inputsChanged)
    Q_PROPERTY(double now READ now WRITE setNow NOTIFY inputsChanged)
    Q_PROPERTY(int line READ line WRITE setLine NOTIFY inputsChanged)
    Q_PROPERTY(bool mac READ mac WRITE setMac NOTIFY inputsChanged)

    Q_PROPERTY(QString lineID READ lineID NOTIFY lineChanged)
    Q_PROPERTY(QString name READ name NOTIFY lineChanged)
    Q_PROPERTY(QString role READ role NOTIFY lineChanged)
    Q_PROPERTY(QString initial READ initial NOTIFY lineChanged)
    Q_PROPERTY(QString speaker READ speaker NOTIFY lineChanged)
    Q_PROPERTY(QVariantMap japanese READ japanese NOTIFY lineChanged)
    Q_PROPERTY(QString translation READ translation NOTIFY lineChanged)
    Q_PROPERTY(QList<double> waveHeights READ waveHeights NOTIFY lineChanged)

    Q_PROPERTY(QString note READ note NOTIFY changed)
    Q_PROPERTY(double since READ since NOTIFY changed)
    Q_PROPERTY(double duration READ duration NOTIFY changed)
    Q_PROPERTY(QVariant writeOn READ writeOn NOTIFY changed)
    Q_PROPERTY(double translationOpacity READ translationOpacity NOTIFY changed)
    Q_PROPERTY(double noteOpacity READ noteOpacity NOTIFY changed)
    Q_PROPERTY(double waveOpacity READ waveOpacity NOTIFY changed)
    Q_PROPERTY(double againOpacity READ againOpacity NOTIFY changed)
    Q_PROPERTY(bool againHits READ againHits NOTIFY changed)
    Q_PROPERTY(bool playing READ playing NOTIFY changed)

public:
    explicit PartnerCardModel(QObject* parent = nullptr);

    OnboardingFlow* flow() const { return m_flow; }
    void setFlow(OnboardingFlow* flow);
    double now() const { return m_now; }
    void setNow(double now);
    int line() const { return m_line; }
    void setLine(int line);
    bool mac() const { return m_mac; }
    void setMac(bool mac);

    // These line facts stay fixed between calls to takeLine.
    QString lineID() const { return m_courseLine.id; }
    QString name() const { return m_name; }
    QString role() const { return m_role; }
    QString initial() const { return m_initial; }
    QString speaker() const { return m_courseLine.speaker; }
    QVariantMap japanese() const { return m_japanese; }
    QString translation() const { return m_courseLine.translation; }
    QList<double> waveHeights() const { return m_waveHeights; }

    QString note() const;
    double since() const { return m_since; }
    double duration() const { return m_duration; }
    // Undefined in QML when the line state gives no write-on value.
    QVariant writeOn() const { return m_state.writeOn ? QVariant(*m_state.writeOn) : QVariant(); }
    double translationOpacity() const { return m_state.translation; }
    double noteOpacity() const { return m_state.note; }
    double waveOpacity() const { return m_state.wave; }
    double againOpacity() const { return m_state.again; }
    bool againHits() const { return m_state.againHits; }
    // True only while the player is playing this card's line id.
    bool playing() const;

signals:
    void inputsChanged();
    void lineChanged();
    void changed();

private:
    void takeLine();
    void refresh();

    QPointer<OnboardingFlow> m_flow;
    double m_now = 0;
    int m_line = 0;
    // True by default; the column sets it false, which changes the wave heights.
    bool m_mac = true;
    Line m_courseLine;
    QString m_name;
    QString m_role;
    QString m_initial;
    QVariantMap m_japanese;
    QList<double> m_waveHeights;
    // At least 1, as takeLine guarantees.
    qint64 m_words = 1;
    // Starts at −1000, the value used for an age before its mark.
    double m_since = -1000;
    double m_duration = 0;
    // Holds the fields copied from the line state at the last refresh. By default the translation,
    // note and Again are hidden, the wave is fully shown and Again takes no hits.
    struct State {
        std::optional<double> writeOn;
        double translation = 0;
        double note = 0;
        double wave = 1;
        double again = 0;
        bool againHits = false;
    } m_state;
};
