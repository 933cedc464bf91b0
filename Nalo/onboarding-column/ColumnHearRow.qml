import QtQuick
import Nalo

// One hear-yourself row, as the narrow design draws it.
Item {
    id: hearRow

    property Item page
    property int row: 0

    implicitHeight: 0
}
