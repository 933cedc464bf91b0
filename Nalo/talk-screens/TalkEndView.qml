import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Nalo

// The summary once the scene has ended: the goals met, the lines said well, the
// corrections the partner gave, the phrases kept for Review, and "Done" back to the list.
Item {
    id: end

    required property AppModel app
    required property TalkSceneModel scene
    readonly property TalkSession session: scene.session
    readonly property real textScale: ViewEnvironment.textScale

    objectName: "talk.summary"

    Flickable {
        id: scroll
        anchors.top: parent.top
        anchors.bottom: bar.top
        width: parent.width
        contentWidth: width
        contentHeight: column.height
        clip: true
        boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        layer.enabled: mask.drawn
        layer.effect: OpacityMask { maskSource: mask }

        Column {
            id: column
            width: Math.min(scroll.width, 600)
            x: (scroll.width - width) / 2
            leftPadding: 20
            rightPadding: 20
            topPadding: 18
            bottomPadding: 16
            spacing: 20
            readonly property real inner: width - 40

            Row {
                spacing: 12
                AvatarTile {
                    anchors.verticalCenter: parent.verticalCenter
                    size: 44
                    initial: end.scene.partnerInitial
                    portrait: end.scene.partnerPortrait
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        objectName: "talk.end.title"
                        text: "How it went"
                        readonly property font face: TextStyles.font(TextStyles.Title2, 600, end.textScale)
                        font.family: face.family
                        font.pixelSize: face.pixelSize
                        font.weight: face.weight
                        font.letterSpacing: -0.4
                        color: Theme.ink
                        textFormat: Text.PlainText
                    }
                    Text {
                        objectName: "talk.end.goals"
                        text: end.scene.goalsLine
                        font: TextStyles.font(TextStyles.Subheadline, 500, end.textScale)
                        color: Theme.graphite
                        textFormat: Text.PlainText
                    }
                }
            }
            Text {
                objectName: "talk.end.stillToDo"
                visible: end.scene.stillToDo !== ""
                width: column.inner
                text: "Still to do: " + end.scene.stillToDo
                font: TextStyles.font(TextStyles.Footnote, -1, end.textScale)
                color: Theme.graphite
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
            }
            SummaryCard {
                objectName: "talk.end.wentWell"
                width: column.inner
                title: "Lines you said well"
                Text {
                    objectName: "talk.end.noLines"
                    visible: end.scene.saidWell.length === 0
                    width: parent.width
                    text: "You started the conversation. Every scene can be played again."
                    font: TextStyles.font(TextStyles.Callout, -1, end.textScale)
                    color: Theme.graphite
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                }
                Repeater {
                    model: end.scene.saidWell
                    delegate: Column {
                        id: said
                        required property var modelData
                        required property int index
                        width: parent.width
                        spacing: 2
                        Rectangle { visible: said.index > 0; width: parent.width; height: 1; color: Theme.rule }
                        Text {
                            text: "You said"
                            font: TextStyles.font(TextStyles.Caption, 600, end.textScale)
                            color: Theme.softInk
                            textFormat: Text.PlainText
                        }
                        JapaneseText {
                            width: parent.width
                            words: said.modelData.line.words
                            romaji: said.modelData.line.romaji
                            joinsParticles: said.modelData.line.joinsParticles
                            size: 17
                            weight: 600
                            color: Theme.ink
                            probe: "talk.end.said." + said.modelData.id
                        }
                    }
                }
            }
            SummaryCard {
                objectName: "talk.end.corrections"
                width: column.inner
                title: "Corrections"
                Text {
                    objectName: "talk.end.noCorrections"
                    visible: end.scene.corrections.length === 0
                    text: "No corrections this time."
                    font: TextStyles.font(TextStyles.Callout, -1, end.textScale)
                    color: Theme.graphite
                    textFormat: Text.PlainText
                }
                Repeater {
                    model: end.scene.corrections
                    delegate: Column {
                        id: fix
                        required property var modelData
                        required property int index
                        width: parent.width
                        spacing: 10
                        Rectangle { visible: fix.index > 0; width: parent.width; height: 1; color: Theme.rule }
                        CorrectionCard { width: parent.width; correction: fix.modelData }
                    }
                }
            }
            SummaryCard {
                objectName: "talk.end.keep"
                width: column.inner
                title: "Three phrases to keep"
                Repeater {
                    model: end.scene.kept
                    delegate: Column {
                        id: phrase
                        required property var modelData
                        required property int index
                        width: parent.width
                        spacing: 10
                        Rectangle { visible: phrase.index > 0; width: parent.width; height: 1; color: Theme.rule }
                        AbstractButton {
                            objectName: "talk.kept." + phrase.modelData.id
                            width: parent.width
                            height: lines.implicitHeight
                            focusPolicy: Qt.NoFocus
                            Accessible.name: phrase.modelData.translation
                            onClicked: end.scene.playKept(phrase.modelData.id)
                            contentItem: Item {}
                            Column {
                                id: lines
                                width: parent.width - 36
                                spacing: 2
                                JapaneseText {
                                    width: parent.width
                                    words: phrase.modelData.line.words
                                    romaji: phrase.modelData.line.romaji
                                    joinsParticles: phrase.modelData.line.joinsParticles
                                    size: 17
                                    weight: 600
                                    color: Theme.ink
                                }
                                CourseText {
                                    width: parent.width
                                    copy: phrase.modelData.translation
                                    font: TextStyles.font(TextStyles.Footnote, -1, end.textScale)
                                    color: Theme.graphite
                                }
                            }
                            Text {
                                objectName: "talk.kept.speaker." + phrase.modelData.id
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                text: Symbols.glyph("speaker.wave.2")
                                font.family: Symbols.family
                                font.pixelSize: 16
                                color: end.scene.playingID === phrase.modelData.id ? Theme.accent : Theme.softInk
                            }
                        }
                    }
                }
                Text {
                    objectName: "talk.end.inReview"
                    topPadding: 2
                    text: "They\u2019re in Review now."
                    font: TextStyles.font(TextStyles.Footnote, -1, end.textScale)
                    color: Theme.graphite
                    textFormat: Text.PlainText
                }
            }
        }
    }
    BottomFadeMask {
        id: mask
        anchors.fill: scroll
    }
    Item {
        id: bar
        objectName: "talk.end.done"
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 600)
        height: done.height + 28
        PrimaryButton {
            id: done
            objectName: "talk.end.doneButton"
            anchors.right: parent.right
            anchors.rightMargin: 24
            y: 8
            fitted: true
            text: "Done"
            onClicked: end.scene.done()
        }
    }
}
