import QtQuick
import Nalo

// How every lesson goes on: the title over four chips that rise in one after another.
Column {
    id: preview

    property OnboardingStageModel model
    property bool mac: true

    // Narrow: the chips keep title and subtitle on one line while the widest of them
    // fits the column, else every chip stacks them.
    readonly property bool stacked: !mac && chipSlots.count === 4
                                    && Math.max(...[0, 1, 2, 3].map(i => chipSlots.itemAt(i).chip.unstackedWidth)) > width
    readonly property var chips: [
        {symbol: "ear", title: "Listen", subtitle: "A short scene"},
        {symbol: "mic", title: "Say it", subtitle: "Out loud"},
        {symbol: "arrow.left.arrow.right", title: "Make it yours", subtitle: "Your own words"},
        {symbol: "bubble.left.and.bubble.right", title: "Your turn", subtitle: "A short exchange"}
    ]

    StageText {
        objectName: "ob.previewTitle"
        width: preview.width
        horizontalAlignment: preview.mac ? Text.AlignHCenter : Text.AlignLeft
        wrapMode: Text.Wrap
        text: "Every lesson works like this."
        base: preview.mac ? 44 : 34
        weight: 600
        tracking: preview.mac ? -1.4 : -0.95
    }
    Item {
        width: 1
        height: preview.mac ? 40 : 30
    }
    Grid {
        anchors.horizontalCenter: preview.mac ? parent.horizontalCenter : undefined
        columns: preview.mac ? 4 : 1
        spacing: preview.mac ? 20 : 12

        Repeater {
            id: chipSlots
            model: 4
            Item {
                id: slot
                required property int index
                readonly property alias chip: chip
                width: preview.mac ? (800 - 3 * 20) / 4 : preview.width
                height: chip.implicitHeight
                Placed {
                    at: [preview.model.chip0, preview.model.chip1, preview.model.chip2, preview.model.chip3][slot.index]
                    x: 0
                    width: parent.width
                    height: parent.height
                    LessonChip {
                        id: chip
                        objectName: "ob.chip" + slot.index
                        anchors.fill: parent
                        mac: preview.mac
                        symbol: preview.chips[slot.index].symbol
                        title: preview.chips[slot.index].title
                        subtitle: preview.chips[slot.index].subtitle
                        stacked: preview.stacked
                    }
                }
            }
        }
    }
}
