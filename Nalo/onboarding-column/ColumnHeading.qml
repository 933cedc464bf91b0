import QtQuick
import Nalo

// A semibold heading in a text style, so that it follows the page's text size.
Text {
    property int style: TextStyles.Title

    Accessible.role: Accessible.Heading
    font: TextStyles.font(style, 600, ViewEnvironment.textScale)
    color: "#1D1D1F"
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
}
