import QtQuick
import Nalo

// One chip of how every lesson works, stacked, as the narrow design draws it.
LessonChip {
    mac: false
    stacked: true
}
