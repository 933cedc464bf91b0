import QtQuick
import Nalo

// The Review section's root. Empty for now: the review screens fill it.
Item {
    property AppModel app
    objectName: "review"
}
