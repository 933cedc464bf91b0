import QtQuick
import Qt5Compat.GraphicalEffects
import Nalo

// An understand card: the phrase plays, the learner picks its meaning; the Japanese shows
// once a meaning is chosen.
CardColumn {
    id: root

    required property ReviewHost host
    required property ReviewSession session
    readonly property bool answered: root.session.chosen >= 0

    Column {
        width: root.width
        padding: 24
        topPadding: 14
        bottomPadding: 16

        StepHeading {
            width: parent.width - 48
            titleStyle: TextStyles.Title
            alignment: Qt.AlignHCenter
            label: "Understand"
            title: "What does this mean?"
        }
        Item { width: 1; height: 22 }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 14

            ReviewDiscButton {
                objectName: "review.play"
                width: 64
                height: 64
                symbol: "speaker.wave.2.fill"
                glyphSize: 22
                active: root.host.playingID === root.host.phrase.id
                background: Item {
                    DropShadow {
                        anchors.fill: playDisc
                        source: playDisc
                        color: Qt.rgba(0, 0, 0, 0.25)
                        radius: 10
                        samples: 21
                        verticalOffset: 8
                        transparentBorder: true
                    }
                    Rectangle { id: playDisc; anchors.fill: parent; radius: 32; color: "black" }
                }
                contentItem: Text {
                    text: Symbols.glyph("speaker.wave.2.fill")
                    font.family: Symbols.family
                    font.pixelSize: 22 * 1.4
                    color: root.host.playingID === root.host.phrase.id ? Theme.accent : "white"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                Accessible.name: "Play"
                onClicked: root.host.play(false, false)
            }
            PillButton {
                anchors.verticalCenter: parent.verticalCenter
                small: true
                text: "Slow"
                onClicked: root.host.play(true, false)
            }
        }
        Item { width: 1; height: root.answered ? 18 : 0 }
        JapaneseText {
            objectName: "review.japanese"
            visible: root.answered
            opacity: root.answered ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }
            width: parent.width - 48
            words: root.host.phrase.japanese.words
            joinsParticles: root.host.phrase.japanese.joinsParticles
            romaji: root.host.phrase.japanese.romaji
            size: 26
            weight: 650
            color: Theme.ink
            alignment: Qt.AlignHCenter
        }
        Item { width: 1; height: 24 }
        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12
            Repeater {
                model: root.session.options
                delegate: AnswerButton {
                    required property string modelData
                    required property int index
                    probe: "review.choice." + index
                    width: Math.min(420, root.width - 48)
                    text: modelData
                    state_: root.host.optionStates[index] || "open"
                    onClicked: root.session.choose(index)
                }
            }
        }
    }
    AdvanceButton {
        objectName: "review.next"
        visible: root.answered
        anchors.horizontalCenter: parent.horizontalCenter
        text: "Next"
        filling: root.session.willAdvance
        duration: root.session.beat
        fitted: true
        onClicked: root.session.advance()
    }
    Item { width: 1; height: 24 }

    property int cardIndex: -1
    Component.onCompleted: {
        cardIndex = root.session.index
        root.host.startAutoplay(cardIndex)
    }
    Component.onDestruction: root.host.cancelAutoplay(cardIndex)
}
