import QtQuick
import Nalo

// The Talk section's root: the list of scenes. Empty for now: the Talk screens fill it.
Item {
    property AppModel app
    objectName: "talkList"
}
