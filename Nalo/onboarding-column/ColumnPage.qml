import QtQuick
import Nalo

// The column's page: the scene of the current beat, laid out at the width it is given
// and as tall as its content. The frame shows one and measures hidden copies of it.
Item {
    id: page

    property AppModel app
    property OnboardingFlow flow
    property OnboardingActions actions
    property OnboardingColumnModel model
    property bool reduce: false
    readonly property real now: model ? model.now : 0
    readonly property int beat: flow ? flow.beatIndex : 0

    implicitHeight: scene.implicitHeight + 8 + 20
    ProbeMark { name: "ob.page" }

    Loader {
        id: scene
        x: 20
        y: 8
        width: page.width - 40
        sourceComponent: [titleBlock, promise, hearHer, micBlock, yourOrder, sheAsks, yourAnswer, coffee,
                          hearYourself, howItContinues][page.beat]
    }

    Component {
        id: titleBlock
        Column {
            topPadding: 40
            spacing: 28
            Wordmark {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 300
                height: 900 / 7
                t: page.model.since("appear")
                reduce: page.reduce
            }
            ColumnText {
                width: parent.width
                text: "Understand Japanese. Speak it."
                base: 20
                color: "#6E6E73"
                horizontalAlignment: Text.AlignHCenter
                probe: "ob.tagline"
                opacity: page.model.fadeIn("appear", 5.8, 0.6, page.now)
            }
        }
    }

    Component {
        id: promise
        Column {
            spacing: 20
            ColumnHeading {
                width: parent.width
                style: TextStyles.LargeTitle
                text: "In a minute, you\u2019ll order a coffee in Japanese."
                opacity: page.model.fadeIn("promise", 0, 0.5, page.now)
            }
            ColumnPartnerCard {
                width: parent.width
                page: page
                line: 0
                opacity: page.model.fadeIn("promise", 1.1, 0.45, page.now)
            }
        }
    }

    Component {
        id: hearHer
        Column {
            spacing: 20
            ColumnPartnerCard {
                width: parent.width
                page: page
                line: 0
            }
            Row {
                visible: page.flow.soundOff
                width: parent.width
                spacing: 6
                Text {
                    text: Symbols.glyph("speaker.slash")
                    font.family: Symbols.family
                    font.pixelSize: 15
                    color: "#4D4D52"
                }
                ColumnText {
                    width: parent.width - 21
                    text: page.model.soundOffText
                    base: 15
                    color: "#4D4D52"
                    probe: "ob.soundOff"
                }
            }
        }
    }

    Component {
        id: micBlock
        ColumnMicBlock {
            page: page
        }
    }

    Component {
        id: yourOrder
        Column {
            spacing: 20
            ColumnYourCard {
                width: parent.width
                page: page
            }
            ColumnTalkArea {
                width: parent.width
                page: page
            }
        }
    }

    Component {
        id: sheAsks
        Column {
            spacing: 20
            ColumnPartnerCard {
                width: parent.width
                page: page
                line: 1
            }
            Column {
                visible: page.flow.tilesOf(4).length > 0
                width: parent.width
                spacing: 8
                ColumnText {
                    text: "You said"
                    base: 13
                    weight: 600
                    color: "#4D4D52"
                    probe: "ob.youSaid"
                }
                ColumnTileRow {
                    width: parent.width
                    tiles: page.flow.tilesOf(4)
                    text: page.model.orderText
                    off: []
                    reduce: page.reduce
                    probed: true
                }
            }
        }
    }

    Component {
        id: yourAnswer
        Column {
            spacing: 20
            ColumnPartnerCard {
                width: parent.width
                page: page
                line: 1
                quiet: true
                greyed: true
            }
            ColumnYourCard {
                width: parent.width
                page: page
            }
            ColumnTalkArea {
                width: parent.width
                page: page
            }
        }
    }

    Component {
        id: coffee
        Column {
            spacing: 20
            ColumnPartnerCard {
                width: parent.width
                page: page
                line: 2
            }
            ColumnCup {
                anchors.horizontalCenter: parent.horizontalCenter
                page: page
                opacity: page.model.fadeIn("coffee", 0.4, 0.6, page.now)
            }
            ColumnHeading {
                width: parent.width
                style: TextStyles.Title2
                horizontalAlignment: Text.AlignHCenter
                text: "You just ordered a coffee in Japanese."
                opacity: page.model.fadeIn("coffee", 1.6, 0.5, page.now)
                ProbeMark { name: "ob.ordered" }
            }
        }
    }

    Component {
        id: hearYourself
        Column {
            readonly property bool takes: page.flow.yourTakes.length > 0
            spacing: 20
            ColumnHeading {
                width: parent.width
                style: TextStyles.Title
                text: page.model.hearYourselfHeading
            }
            ColumnText {
                visible: !parent.takes
                width: parent.width
                text: page.flow.hearYourselfMicText
                base: 15
                color: "#4D4D52"
                probe: "ob.hearNextTo"
            }
            ColumnHearRow {
                width: parent.width
                page: page
                row: 0
            }
            ColumnHearRow {
                width: parent.width
                page: page
                row: 1
            }
            ColumnTakesBlock {
                visible: parent.takes
                width: parent.width
                page: page
            }
        }
    }

    Component {
        id: howItContinues
        Column {
            spacing: 20
            ColumnHeading {
                width: parent.width
                style: TextStyles.LargeTitle
                text: "Every lesson works like this."
            }
            Column {
                width: parent.width
                spacing: 12
                Repeater {
                    model: [["ear", "Listen", "A short scene"], ["mic", "Say it", "Out loud"],
                            ["arrow.left.arrow.right", "Make it yours", "Your own words"],
                            ["bubble.left.and.bubble.right", "Your turn", "A short exchange"]]
                    ColumnChip {
                        required property var modelData
                        required property int index
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: parent.width
                        symbol: modelData[0]
                        title: modelData[1]
                        subtitle: modelData[2]
                        opacity: page.model.fadeIn("close", 0.3 + 0.2 * index, 0.4, page.now)
                    }
                }
            }
        }
    }
}
