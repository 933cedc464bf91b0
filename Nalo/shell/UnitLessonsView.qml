import QtQuick
import Nalo

// The page of one unit.
Item {
    property AppModel app
    property int unitIndex
    property string title: "Amvi"
    objectName: "unitPage"
}
