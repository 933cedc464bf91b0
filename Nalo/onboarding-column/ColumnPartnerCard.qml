import QtQuick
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

    implicitHeight: partner.implicitHeight

    OnboardingPartnerCard {
        id: partner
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

    GreyedCard {
        card: partner
        amount: holder.greyed ? 0.55 : 0
        opacity: 0.8515
    }
}
