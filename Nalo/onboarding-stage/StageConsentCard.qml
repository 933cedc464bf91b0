import QtQuick
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects
import Nalo

// Before anything is recorded: the microphone tile, when the program listens, the full
// speech-check explanation, the privacy link, the accept button and "Not now".
Item {
    id: card

    property OnboardingFlow flow
    property OnboardingActions actions
    // The stage model's ConsentLayout.
    property var layout
    property bool mac: true

    objectName: "ob.micCard"
    width: mac ? 420 : 373
    implicitHeight: body.implicitHeight + layout.padTop + layout.padBottom

    Rectangle {
        id: plate
        anchors.fill: parent
        radius: card.mac ? 26 : 42
        color: "white"
        visible: false
    }
    DropShadow {
        anchors.fill: plate
        source: plate
        color: Qt.rgba(0.078, 0.118, 0.196, card.mac ? 0.26 : 0.2)
        radius: card.mac ? 30 : 20
        samples: 41
        verticalOffset: card.mac ? 20 : -6
        transparentBorder: true
    }
    Rectangle {
        anchors.fill: parent
        radius: plate.radius
        color: "white"
        border.width: 0.5
        border.color: Qt.rgba(0.078, 0.118, 0.196, 0.1)
        ProbeMark { name: "ob.micCard" }
    }

    SettingsPaneModel {
        id: texts
    }

    Column {
        id: body
        x: card.layout.padSide
        y: card.layout.padTop
        width: card.width - 2 * card.layout.padSide

        PorcelainTile {
            anchors.horizontalCenter: parent.horizontalCenter
            size: card.mac ? 68 : 76
            Text {
                anchors.centerIn: parent
                text: Symbols.glyph("mic.fill")
                font.family: Symbols.family
                font.pixelSize: card.mac ? 24 : 28
                color: "#1D1D1F"
            }
        }
        StageText {
            width: parent.width
            topPadding: card.layout.promiseTop
            text: card.flow ? card.flow.consentTextFor(card.mac) : ""
            base: card.mac ? 22 : 24
            weight: 600
            tracking: -0.45
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        StageText {
            width: parent.width
            topPadding: card.layout.detailTop
            text: texts.speechDetail
            base: card.mac ? 13 : 15
            color: "#6E6E73"
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            probe: "ob.consent"
        }
        Item {
            width: parent.width
            height: link.height + 8
            PrivacyLink {
                id: link
                y: 8
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                font: TextStyles.sizedFont(card.mac ? 13 : 15, 600, 1)
            }
        }
        Item {
            width: parent.width
            height: card.layout.acceptTop
        }
        StagePrimaryButton {
            objectName: "ob.allow"
            width: parent.width
            height: card.mac ? 44 : 56
            mac: card.mac
            plateRadius: card.mac ? 12 : 18
            edgeShadow: false
            shadowOpacity: 0.22
            probe: "ob.allow"
            title: card.flow ? card.flow.allowTitle : ""
            onClicked: card.actions.allow()
        }
        Item {
            width: parent.width
            height: notNow.height + (card.mac ? 6 : 8)
            T.AbstractButton {
                id: notNow
                objectName: "ob.notNow"
                y: card.mac ? 6 : 8
                anchors.horizontalCenter: parent.horizontalCenter
                implicitWidth: notNowLabel.implicitWidth + 24
                implicitHeight: Math.max(36, notNowLabel.implicitHeight)
                focusPolicy: Qt.NoFocus
                Accessible.name: "Not now"
                contentItem: StageText {
                    id: notNowLabel
                    text: "Not now"
                    probe: "ob.notNow"
                    base: card.mac ? 14 : 16
                    color: "#4D4D52"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: card.actions.notNow()
            }
        }
    }
}
