import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Nalo

// What Review shows between runs: the phrases due and Start, or when nothing is due,
// when the next review comes, practice, the first words and the collection.
Item {
    id: root

    required property ReviewHost host

    // Something due: the list scrolls above a fixed Start button.
    Item {
        anchors.fill: parent
        anchors.topMargin: 16
        visible: root.host.hasDue

        Flickable {
            id: dueScroll
            anchors { left: parent.left; right: parent.right; top: parent.top; bottom: start.top }
            contentHeight: dueColumn.height
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}
            layer.enabled: dueFade.drawn
            layer.effect: OpacityMask { maskSource: dueFade }

            Column {
                id: dueColumn
                x: 24
                width: dueScroll.width - 48
                bottomPadding: 24

                Text {
                    objectName: "review.due"
                    width: parent.width
                    text: root.host.countLine
                    font: TextStyles.tracked(TextStyles.font(TextStyles.Title2, 600, root.ViewEnvironment.textScale), -0.4)
                    color: Theme.ink
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                }
                Item { width: 1; height: 8 }
                Text {
                    width: parent.width
                    text: "About five minutes. Some you hear and choose what they mean; some you say from their meaning."
                    font: TextStyles.font(TextStyles.Subheadline, 400, root.ViewEnvironment.textScale)
                    color: Theme.softInk
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                }
                Item { width: 1; height: 24 }
                DuePhrasesSection {
                    objectName: "review.duePhrases"
                    width: parent.width
                    host: root.host
                }
                Item { width: 1; height: 28 }
                FirstWordsSection {
                    objectName: "review.firstWords"
                    width: parent.width
                    host: root.host
                }
            }
        }
        // The list itself fades out above Start: a band painted in one colour would show
        // against the studio light, whose colour there changes with the window's size.
        BottomFadeMask {
            id: dueFade
            anchors.fill: dueScroll
        }
        PrimaryButton {
            id: start
            objectName: "review.start"
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            anchors { leftMargin: 24; rightMargin: 24; bottomMargin: 24 }
            buttonHeight: 34
            shadow: true
            text: "Start"
            onClicked: root.host.startSession(false)
        }
    }

    // Nothing due: the whole screen scrolls.
    Flickable {
        id: idleScroll
        anchors.fill: parent
        anchors.topMargin: 16
        visible: !root.host.hasDue
        contentHeight: idleColumn.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: idleColumn
            x: 24
            width: idleScroll.width - 48
            bottomPadding: 24

            Text {
                objectName: "review.nextReview"
                width: parent.width
                text: root.host.nextReviewLine
                font: TextStyles.tracked(TextStyles.font(TextStyles.Title3, 600, root.ViewEnvironment.textScale), -0.3)
                color: Theme.ink
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "review.kept"
                visible: root.host.keptLine !== ""
                width: parent.width
                topPadding: 8
                text: root.host.keptLine
                font: TextStyles.font(TextStyles.Subheadline, 400, root.ViewEnvironment.textScale)
                color: Theme.softInk
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
            }
            Item { width: 1; height: 18; visible: root.host.practiceOffered }
            PillButton {
                objectName: "review.practice"
                visible: root.host.practiceOffered
                text: "Practice recent phrases"
                onClicked: root.host.startSession(true)
            }
            Item { width: 1; height: 28 }
            FirstWordsSection {
                width: parent.width
                host: root.host
            }
            Item { width: 1; height: 28 }
            CollectionSection {
                width: parent.width
                host: root.host
            }
        }
    }
}
