import QtQuick
import Nalo

// "Up next": the first five phrases due, each with its meaning, and how many more.
Column {
    id: root

    required property ReviewHost host

    spacing: 10

    Text {
        text: "Up next"
        font: TextStyles.font(TextStyles.Footnote, 600, root.ViewEnvironment.textScale)
        color: Theme.softInk
        textFormat: Text.PlainText
    }
    Card {
        width: root.width
        height: rows.height
        radius: 20
        fill: Qt.rgba(1, 1, 1, 0.94)
        lift: 1

        Column {
            id: rows
            width: parent.width

            Repeater {
                model: root.host.duePhrases
                delegate: Column {
                    id: row
                    required property var modelData
                    required property int index
                    width: rows.width

                    Column {
                        width: parent.width
                        padding: 16
                        topPadding: 10
                        bottomPadding: 10
                        spacing: 2
                        // One element for assistive technology: the phrase and its meaning.
                        Accessible.role: Accessible.StaticText
                        Accessible.name: japanese.accessibleText + ", " + row.modelData.translation

                        JapaneseText {
                            id: japanese
                            width: parent.width - 32
                            words: row.modelData.japanese.words
                            joinsParticles: row.modelData.japanese.joinsParticles
                            romaji: row.modelData.japanese.romaji
                            size: 17
                            weight: 600
                            color: Theme.ink
                            probe: "review.due." + row.modelData.id
                            Accessible.ignored: true
                        }
                        CourseText {
                            width: parent.width - 32
                            copy: row.modelData.translation
                            font: TextStyles.font(TextStyles.Footnote, 400, root.ViewEnvironment.textScale)
                            color: Theme.softInk
                            Accessible.ignored: true
                        }
                    }
                    Rectangle {
                        x: 16
                        width: parent.width - 16
                        height: 1
                        color: Theme.rule
                        visible: row.index < root.host.duePhrases.length - 1 || root.host.moreLine !== ""
                    }
                }
            }
            Text {
                objectName: "review.more"
                visible: root.host.moreLine !== ""
                width: parent.width
                padding: 16
                topPadding: 10
                bottomPadding: 10
                text: root.host.moreLine
                font: TextStyles.font(TextStyles.Footnote, 500, root.ViewEnvironment.textScale)
                color: Theme.softInk
                textFormat: Text.PlainText
            }
        }
    }
}
