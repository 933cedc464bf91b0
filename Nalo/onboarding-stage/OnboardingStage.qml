import QtQuick
import QtQuick.Templates as T
import Nalo

// The onboarding's design stage, 1000 × 680 points under the container's scale: every
// beat of the coffee order drawn at the places the stage model works out for the frame.
// Layers, bottom to top: title, promise, partner card, the learner's cards, the talk
// area, coffee, hear yourself, how it continues, the consent card and the narrow Skip.
Item {
    id: stage

    property AppModel app
    property OnboardingFlow flow
    property OnboardingActions actions
    // The frame's moment on the flow's clock, in seconds.
    property real now: 0
    property bool reduce: false
    property bool mac: true
    // Where the drawn cup stands on the photographed saucer, in design units, and its
    // scale; none without the café photograph. The wall line's y, or undefined.
    property bool hasCupRest: false
    property point cupSaucer: Qt.point(0, 0)
    property real cupScale: 1
    property var wall

    readonly property OnboardingStageModel model: stageModel

    objectName: "onboarding.stage"
    width: mac ? 1000 : 393
    height: mac ? 680 : 852
    clip: true

    OnboardingStageModel {
        id: stageModel
        flow: stage.flow
        actions: stage.actions
        now: stage.now
        reduce: stage.reduce
        mac: stage.mac
        hasCupRest: stage.hasCupRest
        cupSaucer: stage.cupSaucer
        cupScale: stage.cupScale
        wall: stage.wall
        stageScale: stage.ViewEnvironment.stageScale
        bottomInset: stage.ViewEnvironment.stageBottomInset
    }

    // 1. Title.
    Placed {
        at: stageModel.wordmark
        width: stage.mac ? 420 : 300
        height: stage.mac ? 180 : 128.571
        Wordmark {
            objectName: "onboarding.wordmark"
            anchors.fill: parent
            t: stageModel.appearAge
            reduce: stage.reduce
        }
    }
    Placed {
        at: stageModel.tagline
        width: stage.width
        height: tagline.height
        StageText {
            id: tagline
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Understand Japanese. Speak it."
            base: stage.mac ? 22 : 20
            tracking: -0.2
            color: "#6E6E73"
            probe: "ob.tagline"
        }
    }
    Placed {
        at: stageModel.beginButton
        width: begin.implicitWidth
        height: begin.implicitHeight
        StagePrimaryButton {
            id: begin
            objectName: "onboarding.begin"
            anchors.fill: parent
            mac: stage.mac
            title: "Begin"
            onClicked: stageModel.begin()
        }
    }

    // 2. The promise.
    Placed {
        at: stageModel.promise
        width: stage.mac ? 480 : 329
        height: promise.height
        StageText {
            id: promise
            probe: "ob.promise"
            width: parent.width
            wrapMode: Text.Wrap
            text: "In a minute, you\u2019ll order a coffee in Japanese."
            base: stage.mac ? 50 : 34
            weight: 600
            tracking: stage.mac ? -1.7 : -0.95
            lineHeightMode: Text.FixedHeight
            lineHeight: stage.mac ? 54 : 38
            onHeightChanged: stageModel.recordHeight("promise", height)
        }
    }

    // 3. The partner's card and the sound-off label under it.
    Placed {
        at: stageModel.partnerCard
        width: stage.mac ? 440 : 353
        height: partner.height
        OnboardingPartnerCard {
            id: partner
            objectName: "ob.partnerCard"
            width: parent.width
            flow: stage.flow
            now: stage.now
            grown: stageModel.partnerGrown
            line: stageModel.partnerLine
            mac: stage.mac
            quiet: stageModel.partnerQuiet
            reduce: stage.reduce
            onAgain: stage.actions.again()
            onHeightChanged: stageModel.recordHeight(stageModel.partnerHeightKey, height)
            ProbeMark { name: "ob.partnerCard" }
        }
        // Greyed while the learner answers.
        GreyedCard {
            card: partner
            amount: 1 - stageModel.partnerCard.saturation
            sharpness: Screen.devicePixelRatio * stage.ViewEnvironment.stageScale
        }
    }
    Placed {
        at: stageModel.soundOff
        // Stays while the label fades out.
        visible: at.present || soundOff.opacity > 0
        width: stage.width
        height: soundOff.height
        Row {
            id: soundOff
            objectName: "ob.soundOff"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 6
            opacity: stageModel.soundOff.present ? 1 : 0
            Behavior on opacity {
                enabled: !stage.reduce
                NumberAnimation { duration: 300; easing.type: Easing.InOutQuad }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: Symbols.glyph("speaker.slash")
                font.family: Symbols.family
                font.pixelSize: 15
                color: "#4D4D52"
            }
            StageText {
                text: stageModel.soundOffText
                base: 15
                color: "#4D4D52"
            }
        }
    }

    // 4. The learner's cards.
    Repeater {
        model: 2
        Placed {
            id: cardPlace
            required property int index
            at: index === 0 ? stageModel.orderCard : stageModel.answerCard
            width: lineCard.implicitWidth
            height: lineCard.height
            StageLineCard {
                id: lineCard
                width: parent.width
                line: stageModel.yourLines[cardPlace.index] || ({})
                mac: stage.mac
                since: stageModel.sinceLine
                duration: cardPlace.index === 0 ? stageModel.orderDuration : stageModel.answerDuration
                writeOn: cardPlace.index === 0 ? stageModel.orderWriteOn : stageModel.answerWriteOn
                onAgain: stage.actions.againYours()
                onHeightChanged: stageModel.recordHeight("yours." + cardPlace.index, height)
            }
        }
    }

    // 5. The talk area.
    Placed {
        at: stageModel.instruction
        width: stage.width
        height: instruction.height
        Column {
            id: instruction
            x: 24
            width: parent.width - 48
            spacing: 6
            StageText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: stageModel.instructionText
                base: stage.mac ? 24 : 20
                weight: 600
                tracking: -0.3
                probe: "ob.instruction"
            }
            StageText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: stageModel.instructionSub
                base: 15
                color: "#4D4D52"
                probe: "ob.sayLike"
            }
        }
    }
    Placed {
        at: stageModel.youSaid
        width: stage.width
        height: youSaid.height
        StageText {
            id: youSaid
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "You said"
            base: 13
            weight: 600
            color: "#4D4D52"
            probe: "ob.youSaid"
            inkProbe: true
        }
    }
    Repeater {
        model: stageModel.orderTiles.length
        StageTile {
            required property int index
            at: stageModel.orderTiles[index]
            word: stageModel.orderWords[index] || ""
        }
    }
    Repeater {
        model: stageModel.answerTiles.length
        StageTile {
            required property int index
            at: stageModel.answerTiles[index]
            word: stageModel.answerWords[index] || ""
        }
    }
    Placed {
        at: stageModel.dots
        width: stage.width
        height: dots.implicitHeight
        CheckingDots {
            id: dots
            objectName: "ob.checking"
            anchors.horizontalCenter: parent.horizontalCenter
            t: stageModel.releaseAge
        }
    }
    Placed {
        at: stageModel.badge
        width: stage.width
        height: 30
        Accessible.ignored: !stageModel.badge.hits
        Row {
            objectName: "ob.understoodBadge"
            anchors.centerIn: parent
            spacing: 9
            CheckDot {
                anchors.verticalCenter: parent.verticalCenter
                size: 24
            }
            StageText {
                anchors.verticalCenter: parent.verticalCenter
                text: "Understood"
                base: 19
                weight: 600
                tracking: -0.3
                probe: "ob.understood"
            }
        }
    }
    Placed {
        at: stageModel.hint
        width: stage.mac ? 944 : 337
        height: hint.height
        StageHintBlock {
            id: hint
            width: parent.width
            text: stageModel.hintText
            goOn: stageModel.showsGoOn
            mac: stage.mac
            reduce: stage.reduce
            onGoOnClicked: stage.actions.goOn()
        }
    }
    Placed {
        at: stageModel.liveWave
        width: stage.mac ? 260 : 253
        height: stage.mac ? 44 : 46
        LiveWave {
            anchors.fill: parent
            level: stageModel.level
            t: stageModel.pressAge
            count: 26
        }
    }
    Placed {
        objectName: "ob.talkControl"
        at: stageModel.talk
        width: stage.width
        height: stage.height
        StageHoldButton {
            y: stageModel.holdTop
            visible: !stageModel.showsSelfCheck
            model: stageModel
            mac: stage.mac
        }
        StageSelfCheck {
            y: stageModel.selfCheckTop
            visible: stageModel.showsSelfCheck
            flow: stage.flow
            actions: stage.actions
            mac: stage.mac
        }
    }

    // 6. The coffee.
    Placed {
        at: stageModel.counter
        width: stage.mac ? 1020 : 413
        height: stage.mac ? 220 : 322
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: "#F7F8FA" }
                GradientStop { position: 1; color: "#EDF0F4" }
            }
            Rectangle {
                width: parent.width
                height: 1
                color: "white"
            }
            Rectangle {
                width: parent.width
                height: 0.5
                color: Qt.rgba(0.078, 0.118, 0.196, 0.1)
            }
        }
    }
    Placed {
        at: stageModel.cup
        width: 200
        height: 200
        PorcelainCup {
            objectName: "ob.cup"
            y: 50
            width: 200
            height: 150
            detail: stageModel.cup.scaleX
        }
        Steam {
            detail: stageModel.cup.scaleX
            x: 60
            y: -2
            width: 80
            height: 80
            t: stageModel.steamAge
            reduce: stage.reduce
        }
    }
    Placed {
        at: stageModel.coffeeLine
        width: stageModel.coffeeLineWidth
        height: coffeeLine.height
        StageText {
            id: coffeeLine
            objectName: "ob.coffeeLine"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "You just ordered a coffee in Japanese."
            base: stage.mac ? 30 : 25
            weight: 600
            tracking: stage.mac ? -0.66 : -0.55
        }
    }

    // 7. Hear yourself.
    Placed {
        at: stageModel.hearBlock
        width: stage.mac ? 800 : 353
        height: hearBlock.height
        StageHearBlock {
            id: hearBlock
            objectName: "ob.hearBlock"
            width: parent.width
            model: stageModel
            flow: stage.flow
            actions: stage.actions
            mac: stage.mac
            reduce: stage.reduce
        }
    }
    Placed {
        at: stageModel.continueButton
        width: continueButton.implicitWidth
        height: continueButton.implicitHeight
        StagePrimaryButton {
            id: continueButton
            objectName: "ob.continue"
            anchors.fill: parent
            mac: stage.mac
            title: "Continue"
            onClicked: stage.actions.continueFromHear()
        }
    }

    // 8. How it continues.
    Placed {
        at: stageModel.preview
        width: stage.mac ? 1000 : 337
        height: preview.height
        StageLessonPreview {
            id: preview
            width: parent.width
            model: stageModel
            mac: stage.mac
        }
    }
    Placed {
        at: stageModel.startButton
        width: startButton.implicitWidth
        height: startButton.implicitHeight
        StagePrimaryButton {
            id: startButton
            objectName: "ob.start"
            anchors.fill: parent
            mac: stage.mac
            title: "Start Unit 1"
            onClicked: stage.actions.start()
        }
    }

    // 9. The microphone consent card.
    Placed {
        at: stageModel.consent.card
        // The narrow card stands on the canvas's bottom edge.
        y: stageModel.consent.card.y + (stage.mac ? 0 : stage.height - height)
        width: consent.width
        height: consent.height
        StageConsentCard {
            id: consent
            flow: stage.flow
            actions: stage.actions
            layout: stageModel.consent
            mac: stage.mac
        }
    }

    // 10. Skip, on the narrow design only (the wide one has it in the window).
    Placed {
        at: stageModel.skip
        width: 80
        height: 44
        T.AbstractButton {
            objectName: "ob.skip"
            anchors.fill: parent
            focusPolicy: Qt.NoFocus
            Accessible.name: "Skip"
            contentItem: StageText {
                text: "Skip"
                probe: "ob.skip"
                base: 16
                color: "#4D4D52"
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: stage.actions.skip()
        }
    }
}
