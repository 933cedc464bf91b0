import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Nalo

// The conversation: the header with the goals over the transcript (partner lines on the
// leading side, the learner's with their corrections on the trailing side, dots while
// something is pending) and the talk controls at the foot. A moment after each change
// the transcript scrolls to the newest line, or to the top of its corrections when they
// wouldn't fit.
Item {
    id: talk

    required property AppModel app
    required property TalkSceneModel scene
    readonly property TalkSession session: scene.session
    readonly property real bubbleWidth: TalkScreens.bubbleWidth(width)
    readonly property int rowCount: lines.rows.length
    readonly property bool answering: lines.answering
    property real correctionY: 0

    objectName: "talk.conversation"

    TalkTranscriptModel {
        id: lines
        app: talk.app
        session: talk.session
        onScrollTo: target => talk.scrollTo(target)
    }

    function scrollTo(target) {
        scroll.cancelFlick()
        const top = -scroll.topMargin
        const bottom = Math.max(top, content.height - scroll.height)
        const to = target === "bottom" ? bottom : Math.min(Math.max(top, talk.correctionY - scroll.topMargin), bottom)
        glide.to = to
        glide.restart()
    }
    function measure() { lines.setHeights(scroll.height, header.height, content.height) }

    onRowCountChanged: lines.scrollSoon()
    onAnsweringChanged: lines.scrollSoon()
    Component.onCompleted: lines.scrollSoon()

    Flickable {
        id: scroll
        objectName: "talk.scroll"
        anchors.top: parent.top
        anchors.bottom: controls.top
        width: parent.width
        topMargin: header.height
        contentWidth: width
        contentHeight: content.height
        clip: true
        boundsBehavior: content.height > height - topMargin ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        // Anchored at the bottom: while the end shows, it keeps showing when the
        // area or the content changes size.
        readonly property real endY: Math.max(-topMargin, contentHeight - height)
        property bool atEnd: true
        onContentYChanged: if (!glide.running) atEnd = contentY >= endY - 1
        onEndYChanged: if (atEnd && !glide.running) contentY = endY
        onHeightChanged: talk.measure()
        onTopMarginChanged: talk.measure()

        layer.enabled: mask.drawn
        layer.effect: OpacityMask { maskSource: mask }

        NumberAnimation on contentY {
            id: glide
            running: false
            duration: 250
            easing.type: Easing.InOutQuad
            onRunningChanged: if (!running) scroll.atEnd = scroll.contentY >= scroll.endY - 1
        }

        Column {
            id: content
            objectName: "talk.content"
            width: Math.min(scroll.width, 640)
            x: (scroll.width - width) / 2
            leftPadding: 18
            rightPadding: 18
            topPadding: 12
            bottomPadding: 12
            spacing: 16
            onHeightChanged: talk.measure()

            Repeater {
                model: lines.rows
                delegate: Item {
                    id: slot
                    required property var modelData
                    width: content.width - 36
                    height: bubble.item ? bubble.item.implicitHeight : 0
                    // The first correction's top in the content, reported whenever the
                    // row or the correction moves.
                    property real correctionInRow: -1
                    function reportCorrection() {
                        if (correctionInRow < 0) return
                        const top = y + correctionInRow
                        if (modelData.id === lines.correctionEntryID) talk.correctionY = top
                        lines.reportCorrectionTop(modelData.id, top)
                    }
                    onYChanged: reportCorrection()
                    Loader {
                        id: bubble
                        width: parent.width
                        sourceComponent: slot.modelData.role === "partner" ? partnerRow : learnerRow
                    }
                    Component {
                        id: partnerRow
                        PartnerBubble {
                            entry: slot.modelData
                            transcript: lines
                            bubbleWidth: talk.bubbleWidth
                        }
                    }
                    Component {
                        id: learnerRow
                        LearnerBubble {
                            entry: slot.modelData
                            transcript: lines
                            bubbleWidth: talk.bubbleWidth
                            onCorrectionTop: y => {
                                slot.correctionInRow = y
                                slot.reportCorrection()
                            }
                        }
                    }
                }
            }
            DotsBubble {
                objectName: "talk.hearing"
                visible: lines.hearing
                width: content.width - 36
                trailing: true
                label: "Hearing you"
            }
            DotsBubble {
                objectName: "talk.typing"
                visible: lines.answering
                width: content.width - 36
                trailing: false
                label: lines.typingLabel
            }
            Item {
                objectName: "bottom"
                width: 1
                height: 1
            }
        }
    }

    BottomFadeMask {
        id: mask
        anchors.fill: scroll
    }

    Rectangle {
        id: header
        objectName: "talk.header"
        width: parent.width
        height: heading.implicitHeight
        color: Qt.rgba(1, 1, 1, 0.92)
        onHeightChanged: talk.measure()
        TalkHeader {
            id: heading
            width: Math.min(parent.width, 640)
            anchors.horizontalCenter: parent.horizontalCenter
            app: talk.app
            session: talk.session
            expandedAtFirst: false
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 0.5
            color: Theme.edge
        }
    }

    TalkControls {
        id: controls
        anchors.bottom: parent.bottom
        width: parent.width
        app: talk.app
        session: talk.session
    }
}
