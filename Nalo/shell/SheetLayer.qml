import QtQuick
import QtQuick.Controls
import Nalo

// The one modal sheet over the dimmed window, chosen by the sheet host.
Item {
    id: layer
    required property SheetHost host
    required property AppModel app
    anchors.fill: parent
}
