import QtQuick

// The advance button's title: centred, up to two lines that grow the button.
Text {
    leftPadding: 16
    rightPadding: 16
    topPadding: 8
    bottomPadding: 8
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    wrapMode: Text.Wrap
    maximumLineCount: 2
    elide: Text.ElideRight
}
