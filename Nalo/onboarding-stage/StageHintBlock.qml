import QtQuick
import Nalo

// Under the tiles: why a take didn't get through, on a white plate, and "Go on anyway"
// after a miss while the tiles are not ready.
Column {
    id: block

    property string text
    property bool goOn: false
    property bool mac: true
    property bool reduce: false
    // The text shown: the last one given, kept while the block fades out.
    property string shownText: text
    onTextChanged: if (text !== "") shownText = text

    signal goOnClicked()

    objectName: "ob.feedback"
    spacing: 10
    // Comes and goes by its opacity.
    visible: text !== "" || opacity > 0
    opacity: text !== "" ? 1 : 0
    Behavior on opacity {
        enabled: !block.reduce
        NumberAnimation { duration: 300; easing.type: Easing.InOutQuad }
    }

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(line.implicitWidth, block.width - 32) + 32
        height: line.height + 18
        radius: 14
        color: Qt.rgba(1, 1, 1, 0.86)

        CourseText {
            id: line
            objectName: "ob.feedbackLine"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, block.width - 32)
            copy: block.shownText
            font: TextStyles.sizedFont(block.mac ? 17 : 15, 500, 1)
            color: "#1D1D1F"
            horizontalAlignment: Text.AlignHCenter
        }
    }
    PillButton {
        objectName: "ob.goOn"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: block.goOn
        small: true
        active: false
        size: block.mac ? 14 : 0
        text: "Go on anyway"
        onClicked: block.goOnClicked()
    }
}
