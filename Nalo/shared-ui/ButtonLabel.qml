import QtQuick

// The label of the pill and mini buttons: an optional symbol, then one line of text,
// centred together. When the button is narrower than both, the text gives way
// (shrinking down to `minimumScale` of its size, then cut).
Item {
    id: label

    property string text
    property string glyph
    property font font
    property font symbolFont
    property real symbolSpacing
    property color color
    property real minimumScale: 1

    readonly property real symbolWidth: symbol.visible ? symbol.implicitWidth + symbolSpacing : 0

    implicitWidth: symbolWidth + title.implicitWidth
    implicitHeight: Math.max(symbol.visible ? symbol.implicitHeight : 0, title.implicitHeight)

    Row {
        anchors.centerIn: parent
        spacing: label.symbolSpacing
        Text {
            id: symbol
            objectName: "buttonSymbol"
            visible: label.glyph !== ""
            anchors.verticalCenter: parent.verticalCenter
            text: label.glyph
            font: label.symbolFont
            color: label.color
            textFormat: Text.PlainText
        }
        Text {
            id: title
            objectName: "buttonTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, Math.max(0, label.width - label.symbolWidth))
            text: label.text
            font: label.font
            color: label.color
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            maximumLineCount: 1
            fontSizeMode: label.minimumScale < 1 ? Text.HorizontalFit : Text.FixedSize
            minimumPixelSize: Math.max(1, Math.round(font.pixelSize * label.minimumScale))
            elide: Text.ElideRight
        }
    }
}
