import QtQuick
import Nalo

// The listen step: the first listen, the question, or the conversation, by the
// lesson's listen phase, without a transition of its own.
Item {
    id: view

    required property LessonModel model

    Loader {
        anchors.fill: parent
        sourceComponent: view.model.listenPhase <= 0 ? firstListen
                       : view.model.listenPhase === 1 ? question : conversation
    }
    Component { id: firstListen; FirstListenView { model: view.model } }
    Component { id: question; ListenQuestionView { model: view.model } }
    Component { id: conversation; ConversationView { model: view.model } }
}
