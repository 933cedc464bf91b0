import QtQuick
import QtQuick.Controls
import Nalo

// Who the partner is and how the scene's goals stand: one button that opens or closes the
// goal list, then the list, the next goal, or "Goal met: …" for a moment.
Column {
    id: header

    required property AppModel app
    required property TalkSession session
    property bool expandedAtFirst: false
    readonly property bool reduce: ViewEnvironment.reduceMotion
    readonly property real textScale: ViewEnvironment.textScale

    leftPadding: 16
    rightPadding: 16
    topPadding: 6
    bottomPadding: 6
    spacing: 0

    TalkHeaderModel {
        id: head
        app: header.app
        session: header.session
        expandedAtFirst: header.expandedAtFirst
    }

    AbstractButton {
        id: top
        objectName: "talk.header.button"
        width: header.width - 32
        height: Math.max(44, row.implicitHeight)
        focusPolicy: Qt.NoFocus
        Accessible.name: head.accessibleLabel
        Accessible.description: head.accessibleHint
        onClicked: head.toggle()

        Row {
            id: row
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            spacing: 10

            AvatarTile {
                anchors.verticalCenter: parent.verticalCenter
                size: 32
                initial: head.initial
                portrait: head.portrait
            }
            Column {
                id: who
                anchors.verticalCenter: parent.verticalCenter
                spacing: 0
                width: Math.min(Math.max(name.implicitWidth, role.visible ? role.implicitWidth : 0),
                                row.width - 32 - 18 - count.implicitWidth - chevron.implicitWidth - 5 * row.spacing - 6)
                Text {
                    id: name
                    objectName: "talk.name"
                    width: parent.width
                    text: head.partnerName
                    font: TextStyles.font(TextStyles.Subheadline, 600, header.textScale)
                    color: Theme.ink
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                }
                Text {
                    id: role
                    visible: head.role !== ""
                    width: parent.width
                    text: head.role
                    font: TextStyles.font(TextStyles.Caption, -1, header.textScale)
                    color: Theme.softInk
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                }
            }
            Item {
                width: Math.max(6, row.width - 32 - who.width - 18 - count.implicitWidth - chevron.implicitWidth - 5 * row.spacing)
                height: 1
            }
            GoalRing {
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                fraction: head.fraction
            }
            Text {
                id: count
                objectName: "talk.goalCount"
                anchors.verticalCenter: parent.verticalCenter
                text: head.count
                font: TextStyles.font(TextStyles.Subheadline, 500, header.textScale)
                color: Theme.ink
                textFormat: Text.PlainText
            }
            Text {
                id: chevron
                anchors.verticalCenter: parent.verticalCenter
                text: Symbols.glyph("chevron.down")
                font.family: Symbols.family
                font.pixelSize: TextStyles.font(TextStyles.Caption, 600, header.textScale).pixelSize + 4
                color: Theme.softInk
                rotation: head.expanded ? 180 : 0
                Behavior on rotation { enabled: !header.reduce; NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
            }
        }
    }

    // The goal list and the status line come and go by their opacity: the list and a
    // met goal over 0.2 s, the met goal's line leaving over 0.3 s.
    Column {
        id: goals
        readonly property bool shown: head.expanded
        objectName: "talk.goals"
        visible: shown || opacity > 0
        opacity: shown ? 1 : 0
        Behavior on opacity { enabled: !header.reduce; NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }
        width: header.width - 32
        topPadding: 6
        bottomPadding: 4
        spacing: 6
        Repeater {
            model: head.goals
            delegate: Row {
                id: goal
                required property var modelData
                objectName: "talk.goal." + modelData.id
                spacing: 8
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData.label
                Accessible.description: modelData.met ? "Done" : ""
                Text {
                    text: Symbols.glyph(goal.modelData.met ? "checkmark.circle.fill" : "circle")
                    font.family: Symbols.family
                    font.pixelSize: label.font.pixelSize + 2
                    color: goal.modelData.met ? Theme.ink : Theme.faintInk
                    Accessible.ignored: true
                }
                Text {
                    id: label
                    width: header.width - 32 - 30
                    text: goal.modelData.label
                    font: TextStyles.font(TextStyles.Footnote, -1, header.textScale)
                    color: goal.modelData.met ? Theme.ink : Theme.softInk
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    Accessible.ignored: true
                }
            }
        }
    }

    Row {
        id: goalMet
        readonly property bool shown: head.justMet !== ""
        // The label stays while the line fades out.
        property string label
        objectName: "talk.goalMet"
        visible: shown || opacity > 0
        opacity: shown ? 1 : 0
        Behavior on opacity {
            enabled: !header.reduce
            NumberAnimation { duration: goalMet.shown ? 200 : 300; easing.type: Easing.OutQuad }
        }
        width: header.width - 32
        topPadding: 4
        spacing: 4
        Accessible.role: Accessible.StaticText
        Accessible.name: "Goal met: " + label
        Connections {
            target: head
            function onChanged() { if (head.justMet !== "") goalMet.label = head.justMet }
        }
        Text {
            id: metSymbol
            text: Symbols.glyph("checkmark.circle.fill")
            font.family: Symbols.family
            font.pixelSize: metText.font.pixelSize + 2
            color: Theme.ink
            Accessible.ignored: true
        }
        Text {
            id: metText
            width: goalMet.width - metSymbol.width - goalMet.spacing
            text: "Goal met: " + goalMet.label
            font: TextStyles.font(TextStyles.Footnote, 600, header.textScale)
            color: Theme.ink
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }
    }

    Text {
        objectName: "talk.nextGoal"
        visible: !goalMet.visible && !head.expanded && head.nextGoal !== ""
        width: header.width - 32
        topPadding: 2
        bottomPadding: 2
        text: "Next: " + head.nextGoal
        font: TextStyles.font(TextStyles.Footnote, 500, header.textScale)
        color: Theme.graphite
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
    }
}
