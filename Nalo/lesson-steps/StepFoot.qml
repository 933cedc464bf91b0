import QtQuick
import QtQuick.Layouts
import Nalo

// The controls under a speaking step: the self-check controls while the item is said in
// the head, else the talk controls.
Item {
    id: foot

    required property LessonModel model
    property bool listens: false
    property string alternativeTitle: ""
    signal alternative()

    // The controls keep their bottom margin: the foot is anchored, not laid out.
    implicitHeight: model.inHead ? selfCheck.implicitHeight + selfCheck.Layout.bottomMargin
                                 : talk.implicitHeight + talk.Layout.bottomMargin

    LessonSelfCheckControls {
        id: selfCheck
        visible: foot.model.inHead
        width: parent.width
        lesson: foot.model
        listens: foot.listens
    }
    SpeakingControls {
        id: talk
        visible: !foot.model.inHead
        width: parent.width
        app: foot.model.app
        session: foot.model.speaking
        willAdvance: foot.model.willAdvance
        beat: foot.model.beat
        nextTitle: "Next"
        alternativeTitle: foot.alternativeTitle
        takesEnd: "when the lesson ends"
        fittedNext: false
        onNext: foot.model.advance()
        onAlternative: foot.alternative()
    }
}
