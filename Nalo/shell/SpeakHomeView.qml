import QtQuick
import Nalo

// The Speak section's root.
Item {
    property AppModel app
    property string title: "Amvi"
    objectName: "speakHome"
}
