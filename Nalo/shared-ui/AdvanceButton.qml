import QtQuick
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects
import Nalo

// The button that moves a lesson step or review card on. While the screen is about to
// move on by itself (`filling`), a dark fill sweeps across the light button from the
// leading edge over `duration` seconds; it only shows the wait: reaching the end runs
// nothing, only a click does.
T.AbstractButton {
    id: control

    property bool filling: false
    // Seconds the sweep takes.
    property real duration: 0
    // Hug the title from 100 points on, instead of filling up to 340.
    property bool fitted: false
    // How much of the width the fill covers, 0 to 1.
    property real progress: 0

    readonly property real cornerRadius: 0.32 * 34

    // Body, semibold; text sizes count up to the third accessibility size.
    font: TextStyles.font(TextStyles.Body, 600, Math.min(ViewEnvironment.textScale, TextStyles.accessibility3))
    focusPolicy: Qt.NoFocus
    padding: 0
    implicitWidth: Math.min(Math.max(label.implicitWidth, Theme.controlMinimumWidth(fitted)), Theme.controlMaximumWidth(fitted))
    implicitHeight: Math.max(label.implicitHeight, 34)

    function restartSweep() {
        sweep.stop();
        progress = 0;
        if (filling)
            sweep.start();
    }
    onFillingChanged: restartSweep()
    Component.onCompleted: restartSweep()

    NumberAnimation {
        id: sweep
        target: control
        property: "progress"
        from: 0
        to: 1
        duration: Math.max(0, control.duration * 1000)
        easing.type: Easing.Bezier
        easing.bezierCurve: [0.4, 0, 0.6, 1, 1, 1]
    }

    contentItem: Item {
        DropShadow {
            anchors.fill: body
            source: body
            color: Qt.rgba(0, 0, 0, control.filling ? 0.08 : 0.2)
            radius: 9
            samples: 19
            verticalOffset: 8
            transparentBorder: true
        }
        Item {
            id: body
            anchors.fill: parent
            visible: false

            Rectangle {
                objectName: "advance.face"
                anchors.fill: parent
                radius: control.cornerRadius
                color: control.filling ? Theme.cloud : "black"
            }
            AdvanceButtonLabel {
                id: label
                objectName: "advance.label"
                width: parent.width
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                font: control.font
                color: control.filling ? Theme.ink : "white"
            }
            // The fill: the dark button with white lettering, shown up to `progress`.
            Item {
                objectName: "advance.fill"
                width: control.progress * parent.width
                height: parent.height
                clip: true
                visible: control.filling

                Rectangle {
                    width: body.width
                    height: body.height
                    radius: control.cornerRadius
                    color: "black"
                }
                AdvanceButtonLabel {
                    width: body.width
                    y: label.y
                    text: control.text
                    font: control.font
                    color: "white"
                }
            }
        }
    }
}
