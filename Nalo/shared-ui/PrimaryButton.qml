import QtQuick
import QtQuick.Templates as T
import Nalo

// The program's primary button: black, white label, up to two lines.
T.AbstractButton {
    id: control

    // The button's minimum height.
    property real buttonHeight: 50
    property bool shadow: false
    property bool fitted: false
    // The widest the face grows; a caller that lines the face up with its column's
    // leading edge offers no more than this.
    readonly property real maximumWidth: look.maximumWidth
    // The label's font: the style's unless a caller sets its own design size.
    property font labelFont: look.labelFont

    PrimaryButtonStyle {
        id: look
        height: control.buttonHeight
        shadow: control.shadow
        fitted: control.fitted
        pressed: control.down
        textScale: control.ViewEnvironment.textScale
        offeredWidth: control.width
    }

    focusPolicy: Qt.NoFocus
    // A caller that sets a width beyond the cap gets the face at the cap, centred; the
    // margins beside it neither show nor take clicks.
    leftInset: look.sideInset
    rightInset: look.sideInset
    containmentMask: background
    leftPadding: look.horizontalPadding + look.sideInset
    rightPadding: look.horizontalPadding + look.sideInset
    topPadding: look.verticalPadding
    bottomPadding: look.verticalPadding
    implicitWidth: Math.min(Math.max(implicitContentWidth + 2 * look.horizontalPadding, look.minimumWidth),
                            look.maximumWidth)
    implicitHeight: Math.max(implicitContentHeight + topPadding + bottomPadding, control.buttonHeight)
    opacity: look.opacity

    contentItem: Text {
        text: control.text
        font: control.labelFont
        color: "white"
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        maximumLineCount: look.maximumLineCount
        elide: Text.ElideRight
    }

    background: Item {
        SoftShadow {
            anchors.fill: face
            cornerRadius: look.cornerRadius
            color: Qt.rgba(0, 0, 0, look.farShadowOpacity)
            blur: 10
            verticalOffset: 9
        }
        SoftShadow {
            anchors.fill: face
            cornerRadius: look.cornerRadius
            color: Qt.rgba(0, 0, 0, look.nearShadowOpacity)
            blur: 0.5
            verticalOffset: 1
        }
        Rectangle {
            id: face
            anchors.fill: parent
            radius: look.cornerRadius
            color: "black"
        }
    }
}
