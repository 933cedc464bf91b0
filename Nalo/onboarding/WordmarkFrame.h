/*
 * Exposes to QML every value one wordmark frame needs, derived from the seconds t and the Reduce
 * Motion flag. All properties share one changed signal, so any change to t or reduce makes the
 * view re-read them all.
 */
#pragma once
#include "WordmarkArt.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The wordmark's values for one frame, for the view to bind to.
class WordmarkFrame : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double t READ t WRITE setT NOTIFY changed)
    Q_PROPERTY(bool reduce READ reduce WRITE setReduce NOTIFY changed)
    Q_PROPERTY(QString mainPath READ mainPath CONSTANT)
    Q_PROPERTY(double mainEnd READ mainEnd NOTIFY changed)
    Q_PROPERTY(double mainOpacity READ mainOpacity NOTIFY changed)
    Q_PROPERTY(QColor ink READ ink NOTIFY changed)
    // Flourish and tail in one stroke (or the flourish alone under Reduce Motion).
    Q_PROPERTY(QString flourish READ flourish NOTIFY changed)
    Q_PROPERTY(double flourishEnd READ flourishEnd NOTIFY changed)
    Q_PROPERTY(double flourishOpacity READ flourishOpacity NOTIFY changed)
    // Under Reduce Motion the flat tail, faded in on its own; empty otherwise.
    Q_PROPERTY(QString calmTail READ calmTail NOTIFY changed)
    Q_PROPERTY(double tailOpacity READ tailOpacity NOTIFY changed)
    Q_PROPERTY(double dotOpacity READ dotOpacity NOTIFY changed)

public:
    explicit WordmarkFrame(QObject* parent = nullptr) : QObject(parent) {}
    double t() const { return m_t; }
    void setT(double t);
    bool reduce() const { return m_reduce; }
    void setReduce(bool reduce);
    // Static because the main path depends on neither t nor reduce, which matches its CONSTANT
    // property.
    static QString mainPath() { return WordmarkArt::mainPath(); }
    double mainEnd() const { return m_timing.mainEnd; }
    double mainOpacity() const { return m_timing.mainOpacity; }
    QColor ink() const { return WordmarkArt::inkColor(m_timing.ink); }
    QString flourish() const;
    // Under Reduce Motion the flourish is never trimmed and takes the main path's opacity.
    // tailOpacity then carries timing's flourish opacity, which under Reduce Motion rises from 0
    // at t = 5 to 1 at t = 5.3, for the calm tail.
    double flourishEnd() const { return m_reduce ? 1 : m_timing.flourishEnd; }
    double flourishOpacity() const { return m_reduce ? m_timing.mainOpacity : m_timing.flourishOpacity; }
    QString calmTail() const;
    double tailOpacity() const { return m_timing.flourishOpacity; }
    double dotOpacity() const { return m_timing.dotOpacity; }

signals:
    void changed();

private:
    double m_t = 0;
    bool m_reduce = false;
    // Computed from timing(false, 0) so the getters match the defaults t = 0 and reduce = false
    // before any setter runs.
    WordmarkArt::Timing m_timing = WordmarkArt::timing(false, 0);
};
