import QtQuick
import Nalo

// One Talk scene, pushed on the Talk stack. Empty for now: the Talk screens fill it.
Item {
    property AppModel app
    property string sceneID
    objectName: "talkScene"
}
