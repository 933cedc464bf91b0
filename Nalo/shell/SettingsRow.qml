import QtQuick
import QtQuick.Layouts
import Nalo

// A labelled row of a settings group with its control at the trailing edge.
Item {
    id: row

    property string label
    default property alias control: holder.data

    width: parent ? parent.width : 0
    implicitHeight: Math.max(40, holder.childrenRect.height + 12)

    Text {
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: row.label
        font: TextStyles.font(TextStyles.Body, -1, row.ViewEnvironment.textScale)
        color: Theme.ink
        textFormat: Text.PlainText
    }
    Item {
        id: holder
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }
}
