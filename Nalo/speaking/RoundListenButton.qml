import QtQuick
import Nalo

// A round button for listening: never accented, its symbol at 17 points, semibold.
RoundButton {
    active: false
    glyph: TextStyles.sizedFont(17, 600, 1)
}
