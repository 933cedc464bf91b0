import QtQuick
import QtQuick.Layouts
import Nalo

// The onboarding's second arrangement, in one column: a header with Skip, the page of
// the current beat fitted into the room between header and controls (a smaller text
// size first, never below the standard one, then a smaller scale), and the controls.
// It takes the stage's inputs and calls the same actions.
Item {
    id: column

    property AppModel app
    property OnboardingFlow flow
    property OnboardingActions actions
    // The frame's moment on the flow's clock, in seconds.
    property real now: 0
    property bool reduce: false

    objectName: "onboarding.column"

    OnboardingColumnModel {
        id: model
        flow: column.flow
        now: column.now
        reduce: column.reduce
    }
    // The hidden copies only report heights, which change with the content and not with
    // the clock: they see the frames four times a second.
    OnboardingColumnModel {
        id: measureModel
        flow: column.flow
        now: Math.floor(column.now * 4) / 4
        reduce: column.reduce
    }
    ColumnFit {
        id: fit
        textScale: column.ViewEnvironment.textScale
        room: Qt.size(pageArea.width, pageArea.height)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            implicitHeight: skip.implicitHeight
            ColumnQuietButton {
                id: skip
                objectName: "ob.skip"
                anchors.right: parent.right
                visible: column.flow !== null && column.flow.canSkip
                text: "Skip"
                probe: "ob.skip"
                onClicked: column.actions.skip()
            }
        }

        Item {
            id: pageArea
            objectName: "ob.scroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            ProbeMark { name: "ob.scroll" }
            Item {
                anchors.fill: parent
                ProbeMark {
                    name: "ob.fit"
                    points: fit.scale
                }
            }
            Item {
                anchors.fill: parent
                ProbeMark {
                    name: "ob.fitText"
                    points: fit.size
                }
            }

            // One copy of the page per candidate size, each at its own size, laid out but
            // never seen, touched, heard or probed.
            Item {
                objectName: "ob.measure"
                width: pageArea.width
                visible: false
                Accessible.ignored: true
                ViewEnvironment.layoutProbe: null
                Repeater {
                    model: fit.candidates
                    ColumnPage {
                        required property int modelData
                        width: pageArea.width
                        ViewEnvironment.textScale: fit.textScaleOf(modelData)
                        app: column.app
                        flow: column.flow
                        actions: column.actions
                        model: measureModel
                        reduce: column.reduce
                        onImplicitHeightChanged: fit.recordHeight(modelData, implicitHeight)
                        Component.onCompleted: fit.recordHeight(modelData, implicitHeight)
                    }
                }
            }

            ColumnPage {
                id: page
                objectName: "ob.pageView"
                ViewEnvironment.textScale: fit.sizeScale
                ViewEnvironment.drawScale: fit.scaled ? fit.scale : 1
                width: fit.scaled ? fit.layoutWidth : pageArea.width
                height: implicitHeight
                x: (pageArea.width - width) / 2
                transformOrigin: Item.Top
                scale: fit.scaled ? fit.scale : 1
                app: column.app
                flow: column.flow
                actions: column.actions
                model: model
                reduce: column.reduce
            }
        }

        ColumnControls {
            objectName: "ob.controls"
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 8
            Layout.bottomMargin: 12
            app: column.app
            flow: column.flow
            actions: column.actions
            model: model
            reduce: column.reduce
            ProbeMark { name: "ob.controls" }
        }
    }
}
