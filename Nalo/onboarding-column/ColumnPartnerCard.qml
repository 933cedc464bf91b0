import QtQuick
import Qt5Compat.GraphicalEffects
import Nalo

// The partner's card of one of her lines, built afresh in each scene that shows it, as
// the narrow design draws it.
Item {
    id: holder

    property Item page
    property int line: 0
    property bool quiet: false
    // Greyed behind the learner's answer.
    property bool greyed: false

    implicitHeight: card.implicitHeight

    OnboardingPartnerCard {
        id: card
        anchors.fill: parent
        flow: holder.page.flow
        now: holder.page.now
        grown: holder.page.model.since("hearHer", holder.page.now) > 0.1
        line: holder.line
        quiet: holder.quiet
        mac: false
        reduce: holder.page.reduce
        onAgain: holder.page.actions.again()
    }

    // Desaturated with room for the card's shadow around it.
    Desaturate {
        visible: holder.greyed
        x: -24
        y: -24
        width: holder.width + 48
        height: holder.height + 48
        opacity: 0.8515
        desaturation: 0.55
        source: ShaderEffectSource {
            sourceItem: card
            sourceRect: Qt.rect(-24, -24, holder.width + 48, holder.height + 48)
            hideSource: holder.greyed
            live: true
        }
    }
}
