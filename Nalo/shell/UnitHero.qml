import QtQuick
import Nalo

// The unit page's header: the place's wide picture with the unit's number and title
// on a light label in a bottom corner.
Item {
    id: hero

    property string photograph
    property int number
    property string title
    property bool trailingLabel: false

    height: visible ? 300 + 8 : 0
    Accessible.role: Accessible.StaticText
    Accessible.name: "Unit " + number + ", " + title

    SoftShadow {
        anchors.fill: picture
        cornerRadius: 18
        color: Qt.rgba(Theme.shadowInk.r, Theme.shadowInk.g, Theme.shadowInk.b, 0.12)
        blur: 14
        verticalOffset: 10
        visible: picture.showsPhotograph
    }
    PlacePhoto {
        id: picture
        width: parent.width
        height: 300
        photograph: hero.photograph
        aspect: PlaceArt.wideAspect
        radii: [18, 18, 18, 18]
    }
    Rectangle {
        objectName: "hero.label"
        anchors.bottom: picture.bottom
        anchors.bottomMargin: 16
        x: hero.trailingLabel ? picture.width - width - 16 : 16
        width: label.implicitWidth + 32
        height: label.implicitHeight + 24
        radius: 14
        color: Qt.rgba(1, 1, 1, 0.88)
        Column {
            id: label
            anchors.centerIn: parent
            spacing: 2
            Text {
                objectName: "hero.unit"
                text: "Unit " + hero.number
                font: TextStyles.font(TextStyles.Footnote, 500, hero.ViewEnvironment.textScale)
                color: Theme.graphite
                textFormat: Text.PlainText
            }
            Text {
                text: hero.title
                font: TextStyles.tracked(TextStyles.font(TextStyles.Title2, 600, hero.ViewEnvironment.textScale), -0.4)
                color: Theme.ink
                textFormat: Text.PlainText
            }
        }
    }
}
