import QtQuick
import Nalo

// One hear-yourself row, as the narrow design draws it.
HearRow {
    property Item page

    flow: page.flow
    mac: false
    reduce: page.reduce
    onPlay: page.actions.playRow(row)
}
