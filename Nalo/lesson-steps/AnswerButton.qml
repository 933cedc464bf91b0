import QtQuick
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects
import Nalo

// One answer chip of a question: the option's text and, once answered, a check dot on
// the right option and a cross on the learner's wrong choice. Takes clicks only while
// open. Also the option chip of Review's understand card.
T.AbstractButton {
    id: chip

    // "open", "right", "wrongChoice" or "other".
    property string state_: "open"
    property string probe: ""

    readonly property bool isRight: state_ === "right"
    readonly property bool isWrong: state_ === "wrongChoice"
    readonly property color shadowInk: Qt.rgba(0x14 / 255, 0x1e / 255, 0x32 / 255, 1)

    objectName: probe
    enabled: state_ === "open"
    focusPolicy: Qt.NoFocus
    leftPadding: 18
    rightPadding: 16
    implicitWidth: 300
    implicitHeight: Math.max(44, label.implicitHeight)
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.selected: isRight
    Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.OutQuad } }

    contentItem: Item {
        implicitHeight: label.implicitHeight
        MixedText {
            id: label
            objectName: chip.probe === "" ? "" : chip.probe + ".text"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - mark.width - 12 - 8
            string: chip.text
            style: TextStyles.Body
            weight: chip.isRight ? 600 : 500
            color: chip.state_ === "open" || chip.isRight ? Theme.ink : "#6E6E73"
        }
        Item {
            id: mark
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: chip.isRight || chip.isWrong ? 24 : 0
            height: 24
            CheckDot {
                visible: chip.isRight
                size: 24
            }
            Rectangle {
                visible: chip.isWrong
                anchors.fill: parent
                radius: 12
                color: "#E8EBF0"
                Text {
                    anchors.centerIn: parent
                    text: Symbols.glyph("xmark")
                    font.family: Symbols.family
                    font.pixelSize: 12
                    font.bold: true
                    color: "#6E6E73"
                }
            }
        }
    }

    background: Item {
        DropShadow {
            anchors.fill: face
            source: face
            color: Qt.rgba(chip.shadowInk.r, chip.shadowInk.g, chip.shadowInk.b, chip.isRight ? 0.16 : 0.06)
            radius: chip.isRight ? 12 : 3
            samples: 25
            verticalOffset: chip.isRight ? 10 : 2
            transparentBorder: true
        }
        Rectangle {
            id: face
            anchors.fill: parent
            radius: 18
            color: Qt.rgba(1, 1, 1, 0.92)
            border.width: chip.isRight || chip.isWrong ? 2 : 0.5
            border.color: chip.isRight ? Theme.ink : chip.isWrong ? "#DCE0E7"
                        : Qt.rgba(chip.shadowInk.r, chip.shadowInk.g, chip.shadowInk.b, 0.08)
        }
    }
}
