import QtQuick
import Qt5Compat.GraphicalEffects
import Nalo

// The partner's card of one of her lines, built afresh in each scene that shows it, as
// the narrow design draws it.
OnboardingPartnerCard {
    id: card

    property Item page
    // Greyed behind the learner's answer.
    property bool greyed: false

    flow: page.flow
    now: page.now
    grown: page.model.since("hearHer", page.now) > 0.1
    mac: false
    reduce: page.reduce
    opacity: greyed ? 0.8515 : 1
    layer.enabled: greyed
    layer.effect: Desaturate { desaturation: 0.55 }
    onAgain: page.actions.again()
}
