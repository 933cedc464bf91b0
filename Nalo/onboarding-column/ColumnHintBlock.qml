import QtQuick
import Nalo

// A hint in a white bubble, with "Go on anyway" under it after a miss.
Column {
    id: block

    property string text
    property bool probed: true
    property bool showsGoOn: false
    signal goOn()

    spacing: 12

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(line.implicitWidth, block.width - 32) + 32
        height: line.implicitHeight + 18
        radius: 14
        color: Qt.rgba(1, 1, 1, 0.86)
        ProbeMark { name: block.probed ? "ob.feedback" : "" }
        CourseText {
            id: line
            x: 16
            y: 9
            width: Math.min(implicitWidth, block.width - 32)
            copy: block.text
            font: TextStyles.sizedFont(15, 500, 1)
            color: "#1D1D1F"
            horizontalAlignment: Text.AlignHCenter
            ProbeMark {
                name: block.probed ? "ob.feedbackLine" : ""
                points: 15 * block.ViewEnvironment.drawScale
            }
        }
    }
    PillButton {
        visible: block.showsGoOn
        anchors.horizontalCenter: parent.horizontalCenter
        small: true
        active: false
        text: "Go on anyway"
        contentItem: StageText {
            text: "Go on anyway"
            base: 13
            weight: 600
            wrapMode: Text.NoWrap
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        onClicked: block.goOn()
        ProbeMark { name: block.probed ? "ob.goOn" : "" }
    }
}
