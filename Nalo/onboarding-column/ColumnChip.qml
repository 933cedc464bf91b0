import QtQuick
import Nalo

// One chip of how every lesson works, stacked, as the narrow design draws it.
Item {
    id: chip

    property string symbol
    property string title
    property string subtitle

    implicitHeight: 0
}
