import QtQuick
import Nalo

// Under the learner's takes: whether they are kept, with Keep and Share.
Column {
    id: block

    property Item page
    readonly property bool kept: page.flow.kept

    spacing: 10

    StageText {
        wrapMode: Text.Wrap
        width: parent.width
        text: block.page.model.takesNote
        base: 13
        color: "#4D4D52"
        probe: "ob.takes"
    }
    Row {
        spacing: 20
        ColumnTakesButton {
            objectName: "ob.keep"
            symbol: block.kept ? "checkmark" : ""
            symbolSize: 11
            title: block.page.model.keepLabel
            hint: block.page.model.keepHint
            probe: "ob.keep"
            onClicked: block.page.actions.keep()
        }
        ColumnTakesButton {
            objectName: "ob.share"
            symbol: "square.and.arrow.up"
            symbolSize: 12
            title: "Share"
            hint: block.page.model.shareHint
            probe: "ob.share"
            onClicked: block.page.actions.share()
        }
    }
}
