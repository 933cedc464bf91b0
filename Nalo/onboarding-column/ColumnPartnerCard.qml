import QtQuick
import Nalo

// The partner's card of one of her lines, as the narrow design draws it.
Item {
    id: card

    property Item page
    property int line: 0
    property bool quiet: false
    // Greyed behind the learner's answer.
    property bool greyed: false

    implicitHeight: 0
}
