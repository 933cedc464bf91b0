#pragma once
#include "OnboardingFlow.h"
#include "OnboardingTileRow.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One row of the hear-yourself beat (0 the order, 1 the answer): the phrase's tiles, the
// tile lit by the word being heard, and the learner's and the partner's waves. Used by
// the stage and, with `mac` false, by the column.
class HearRowModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(OnboardingFlow* flow READ flow WRITE setFlow NOTIFY changed)
    Q_PROPERTY(int row READ row WRITE setRow NOTIFY changed)
    Q_PROPERTY(bool mac READ mac WRITE setMac NOTIFY changed)

    Q_PROPERTY(QStringList tiles READ tiles NOTIFY changed)
    Q_PROPERTY(QList<double> widths READ widths NOTIFY changed)
    Q_PROPERTY(double gap READ gap NOTIFY changed)
    Q_PROPERTY(double tileHeight READ tileHeight NOTIFY changed)
    Q_PROPERTY(double fontSize READ fontSize NOTIFY changed)
    // The tile of the word being heard; −1 for none.
    Q_PROPERTY(int lit READ lit NOTIFY changed)
    Q_PROPERTY(bool showsYou READ showsYou NOTIFY changed)
    Q_PROPERTY(bool hasPhrase READ hasPhrase NOTIFY changed)
    Q_PROPERTY(QList<float> takePeaks READ takePeaks NOTIFY changed)
    Q_PROPERTY(QList<float> partnerPeaks READ partnerPeaks NOTIFY changed)
    Q_PROPERTY(bool takePlaying READ takePlaying NOTIFY changed)
    Q_PROPERTY(bool partnerPlaying READ partnerPlaying NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString partnerName READ partnerName NOTIFY changed)
    Q_PROPERTY(QString playLabel READ playLabel NOTIFY changed)

public:
    explicit HearRowModel(QObject* parent = nullptr);

    // Both rows' tiles in one size: the size of the phrase needing the smaller tiles.
    static OnboardingTileRow::Style tileStyle(bool mac, const QStringList& texts);
    // The word heard at `progress` while the take or the phrase plays; none otherwise.
    static std::optional<qint64> litTile(const QString& playingID, int row, const QString& phraseID,
                                         const QString& phraseText, double progress);

    OnboardingFlow* flow() const { return m_flow; }
    void setFlow(OnboardingFlow* flow);
    int row() const { return m_row; }
    void setRow(int row);
    bool mac() const { return m_mac; }
    void setMac(bool mac);

    QStringList tiles() const { return m_tiles; }
    QList<double> widths() const { return m_layout.widths; }
    double gap() const { return m_layout.gap; }
    double tileHeight() const { return m_layout.height; }
    double fontSize() const { return m_layout.fontSize; }
    int lit() const;
    bool showsYou() const;
    bool hasPhrase() const { return m_phrase.has_value(); }
    QList<float> takePeaks() const;
    QList<float> partnerPeaks() const;
    bool takePlaying() const;
    bool partnerPlaying() const;
    double progress() const;
    QString partnerName() const;
    QString playLabel() const;

signals:
    void changed();

private:
    QString takeID() const { return QStringLiteral("take") + QString::number(m_row); }
    void update();

    QPointer<OnboardingFlow> m_flow;
    int m_row = 0;
    bool m_mac = true;
    std::optional<Phrase> m_phrase;
    QStringList m_tiles;
    OnboardingTileRow m_layout;
};
