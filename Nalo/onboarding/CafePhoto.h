#pragma once
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

// Where the drawn cup stands and how large it is drawn, in stage design units.
struct CupRest {
    QPointF saucer;
    double scale = 1;
    friend bool operator==(const CupRest&, const CupRest&) = default;
};

// The café photograph behind the stage and the measures taken from it: where the
// saucer stands, how wide it is and where the wall line runs, as fractions of the
// picture. The photograph covers the window; the stage is fitted and centred in it.
struct CafePhoto {
    QString name;
    double aspect = 1;
    QPointF cup;
    double saucerWidth = 0;
    std::optional<double> wall;
    friend bool operator==(const CafePhoto&, const CafePhoto&) = default;

    // The café of the onboarding.
    static const CafePhoto& cafe();

    // The photograph's frame covering a view of `view` (centred, cropped).
    QRectF fill(QSizeF view) const;
    // The stage's scale and its origin in the view.
    static double stageScale(QSizeF view, QSizeF design);
    static QPointF stageOrigin(QSizeF view, QSizeF design);
    CupRest cupRest(QSizeF view, QSizeF design) const;
    std::optional<double> wallLine(QSizeF view, QSizeF design) const;

    // The backdrop's softening for `soft` and `recede` (0…1), `unit` the view's width
    // over the stage's design width.
    struct Look {
        double blur = 0;
        double saturation = 1;
        double washTop = 0;
        double washMiddle = 0;
        double washBottom = 0;
        double veil = 0;
    };
    static Look look(double soft, double recede, double unit);
};
