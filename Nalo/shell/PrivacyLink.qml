import QtQuick
import Nalo

// "How Amvi handles your data" with an arrow kept on the line of the last word; opens
// the privacy page in the learner's browser.
Text {
    id: link

    // The text style of the label (drawn semibold).
    property int style: TextStyles.Callout
    // A stop of Tab where the keyboard moves through controls (the settings); Space,
    // Return or Enter then opens the page.
    property bool takesFocus: false

    objectName: "privacy.link"
    // The label is the program's own text: the arrow needs the icon face inline.
    textFormat: Text.RichText
    text: "How Amvi handles your data\u00a0<span style=\"font-family:'" + Symbols.family + "'\">"
          + Symbols.glyph("arrow.up.forward") + "</span>"
    font: TextStyles.font(style, 600, ViewEnvironment.textScale)
    color: Theme.accent
    wrapMode: Text.Wrap
    Accessible.role: Accessible.Link
    Accessible.name: "How Amvi handles your data"

    activeFocusOnTab: takesFocus

    // Once per press, as a button acts, however long the key is held.
    KeyActivation { control: link; onActivated: Qt.openUrlExternally(texts.privacyPage) }
    ReturnAsSpace { control: link }
    SettingsPaneModel { id: texts }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: Qt.openUrlExternally(texts.privacyPage) }
    // Around the words, not the whole width the link is given.
    FocusRing {
        anchors.fill: undefined
        x: -3
        y: -3
        width: Math.min(link.implicitWidth, link.width) + 6
        height: link.contentHeight + 6
        shapeRadius: 4
        visible: link.activeFocus
    }
}
