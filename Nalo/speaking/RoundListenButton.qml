import QtQuick
import Nalo

// A round button for listening: never accented, its symbol at 17 points.
RoundButton {
    active: false
    glyphSize: 17
}
