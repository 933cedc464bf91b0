#pragma once
#include <QList>
#include <QString>

#include <optional>

// The measured boxes of one run. Every x is in points from the run's origin; a
// reading may start left of it (negative x) where it overhangs the text before.
struct JapaneseRunGeometry {
    struct Box {
        QString text;
        qreal x = 0;
        qreal width = 0;
        // The ruby point size of a reading box; absent for base boxes.
        std::optional<qreal> size;
        // Index of the run's piece the box belongs to.
        qint64 piece = 0;
        // The base is drawn with digit kerning.
        bool kern = false;

        friend bool operator==(const Box&, const Box&) = default;
    };

    QList<Box> bases;
    QList<Box> readings;
    qreal width = 0;
    qreal markFrom = 0;
    qreal markTo = 0;
    // How far the first base box moves left when the run starts a leading or trailing line.
    qreal lead = 0;
    // How much of the first reading may stand out into the margin when the run starts a line.
    qreal hang = 0;
    // The lead of a centred line.
    qreal centredLead = 0;

    // How far the readings reach left of the run's origin, and right of its width.
    qreal leftOverhang() const;
    qreal rightOverhang() const;

    friend bool operator==(const JapaneseRunGeometry&, const JapaneseRunGeometry&) = default;
};
