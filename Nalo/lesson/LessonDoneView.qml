import QtQuick
import QtQuick.Controls
import Nalo

// The end of a lesson: the phrases said well, how many phrases wait in Review, a unit
// that has just opened, and the next lesson.
ScrollView {
    id: view

    required property LessonModel lesson
    readonly property color quiet: ViewEnvironment.quietInk
    readonly property real textScale: ViewEnvironment.textScale

    objectName: "lessonDone"
    contentWidth: availableWidth

    LessonDoneModel {
        id: done
        lesson: view.lesson
    }

    Column {
        objectName: "done.column"
        width: Math.min(620, view.availableWidth - 64)
        x: (view.availableWidth - width) / 2
        topPadding: 44
        bottomPadding: 40
        spacing: 0

        CheckDot { size: 36 }
        Text {
            objectName: "done.title"
            topPadding: 16
            text: "Lesson done"
            font: TextStyles.tracked(TextStyles.font(TextStyles.LargeTitle, 700, view.textScale), -0.6)
            color: Theme.ink
            textFormat: Text.PlainText
        }
        Text {
            width: parent.width
            topPadding: 2
            text: view.lesson.title
            font: TextStyles.font(TextStyles.Title3, -1, view.textScale)
            color: view.quiet
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
        Text {
            visible: done.phrases.length > 0
            topPadding: 30
            text: "You said these well"
            font: TextStyles.font(TextStyles.Footnote, 600, view.textScale)
            color: view.quiet
            textFormat: Text.PlainText
        }
        Grid {
            objectName: "done.phrases"
            visible: done.phrases.length > 0
            topPadding: 10
            width: parent.width
            columns: done.phrases.length > 3 ? 2 : 1
            columnSpacing: 28
            rowSpacing: done.phrases.length > 3 ? 16 : 12

            Repeater {
                model: done.phrases
                delegate: Column {
                    required property var modelData
                    required property int index
                    objectName: "done.phrase." + index
                    width: done.phrases.length > 3 ? (parent.width - 28) / 2 : parent.width
                    spacing: 3

                    JapaneseText {
                        width: Math.min(implicitWidth, parent.width)
                        words: modelData.japanese.words
                        joinsParticles: modelData.japanese.joinsParticles
                        romaji: modelData.japanese.romaji
                        size: 19
                        weight: 600
                        color: Theme.ink
                    }
                    CourseText {
                        width: parent.width
                        copy: modelData.translation
                        font: TextStyles.font(TextStyles.Subheadline, -1, view.textScale)
                        color: view.quiet
                    }
                }
            }
        }
        Text {
            objectName: "done.kept"
            width: parent.width
            topPadding: 28
            text: done.keptLine
            font: TextStyles.font(TextStyles.Subheadline, -1, view.textScale)
            color: view.quiet
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
        Text {
            objectName: "done.opened"
            visible: done.openedLine !== ""
            width: parent.width
            topPadding: 6
            text: done.openedLine
            font: TextStyles.font(TextStyles.Subheadline, 600, view.textScale)
            color: Theme.ink
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
        Item { width: 1; height: 30 }
        DoneActions {
            done: done
            fitted: true
            part: "all"
        }
    }
}
