import QtQuick
import Nalo

// The column's page: the scene of the current beat, laid out at the width it is given
// and as tall as its content. The frame shows one and measures hidden copies of it.
Item {
    id: scenePage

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
        width: scenePage.width - 40
        sourceComponent: [titleBlock, promise, hearHer, micBlock, yourOrder, sheAsks, yourAnswer, coffee,
                          hearYourself, howItContinues][scenePage.beat]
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
                t: scenePage.model.since("appear", scenePage.now)
                reduce: scenePage.reduce
            }
            StageText {
                wrapMode: Text.Wrap
                width: parent.width
                text: "Understand Japanese. Speak it."
                base: 20
                color: "#6E6E73"
                horizontalAlignment: Text.AlignHCenter
                probe: "ob.tagline"
                opacity: scenePage.model.fadeIn("appear", 5.8, 0.6, scenePage.now)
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
                opacity: scenePage.model.fadeIn("promise", 0, 0.5, scenePage.now)
            }
            ColumnPartnerCard {
                width: parent.width
                page: scenePage
                line: 0
                opacity: scenePage.model.fadeIn("promise", 1.1, 0.45, scenePage.now)
            }
        }
    }

    Component {
        id: hearHer
        Column {
            spacing: 20
            ColumnPartnerCard {
                width: parent.width
                page: scenePage
                line: 0
            }
            Row {
                visible: scenePage.flow.soundOff
                width: parent.width
                spacing: 6
                Text {
                    text: Symbols.glyph("speaker.slash")
                    font.family: Symbols.family
                    font.pixelSize: 15
                    color: "#4D4D52"
                }
                StageText {
                    wrapMode: Text.Wrap
                    width: parent.width - 21
                    text: scenePage.model.soundOffText
                    base: 15
                    color: "#4D4D52"
                }
            }
        }
    }

    Component {
        id: micBlock
        ColumnMicBlock {
            page: scenePage
        }
    }

    Component {
        id: yourOrder
        Column {
            spacing: 20
            ColumnYourCard {
                width: parent.width
                page: scenePage
            }
            ColumnTalkArea {
                width: parent.width
                page: scenePage
            }
        }
    }

    Component {
        id: sheAsks
        Column {
            spacing: 20
            ColumnPartnerCard {
                width: parent.width
                page: scenePage
                line: 1
            }
            Column {
                visible: scenePage.model.orderTiles.length > 0
                width: parent.width
                spacing: 8
                StageText {
                    text: "You said"
                    base: 13
                    weight: 600
                    color: "#4D4D52"
                    probe: "ob.youSaid"
                }
                ColumnTileRow {
                    width: parent.width
                    tiles: scenePage.model.orderTiles
                    text: scenePage.model.orderText
                    off: []
                    reduce: scenePage.reduce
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
                page: scenePage
                line: 1
                quiet: true
                greyed: true
            }
            ColumnYourCard {
                width: parent.width
                page: scenePage
            }
            ColumnTalkArea {
                width: parent.width
                page: scenePage
            }
        }
    }

    Component {
        id: coffee
        Column {
            spacing: 20
            ColumnPartnerCard {
                width: parent.width
                page: scenePage
                line: 2
            }
            ColumnCup {
                anchors.horizontalCenter: parent.horizontalCenter
                page: scenePage
                opacity: scenePage.model.fadeIn("coffee", 0.4, 0.6, scenePage.now)
            }
            ColumnHeading {
                width: parent.width
                style: TextStyles.Title2
                horizontalAlignment: Text.AlignHCenter
                text: "You just ordered a coffee in Japanese."
                opacity: scenePage.model.fadeIn("coffee", 1.6, 0.5, scenePage.now)
                ProbeMark { name: "ob.ordered" }
            }
        }
    }

    Component {
        id: hearYourself
        Column {
            readonly property bool takes: scenePage.flow.yourTakes.length > 0
            spacing: 20
            ColumnHeading {
                width: parent.width
                style: TextStyles.Title
                text: scenePage.model.hearYourselfHeading
            }
            StageText {
                wrapMode: Text.Wrap
                visible: !parent.takes
                width: parent.width
                text: scenePage.flow.hearYourselfMicText
                base: 15
                color: "#4D4D52"
                probe: "ob.hearNextTo"
            }
            ColumnHearRow {
                width: parent.width
                page: scenePage
                row: 0
            }
            ColumnHearRow {
                width: parent.width
                page: scenePage
                row: 1
            }
            ColumnTakesBlock {
                visible: parent.takes
                width: parent.width
                page: scenePage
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
                        opacity: scenePage.model.fadeIn("close", 0.3 + 0.2 * index, 0.4, scenePage.now)
                    }
                }
            }
        }
    }
}
