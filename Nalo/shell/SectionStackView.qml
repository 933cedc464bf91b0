import QtQuick
import QtQuick.Controls
import Nalo

// One section's navigation stack, following the section's path in the app model.
StackView {
    id: stack

    required property AppModel app
    required property string section
    readonly property int routeDepth: follower.depth
    readonly property var topItem: currentItem
    readonly property bool showsSwitcher: follower.showsSwitcher
    // Every section's root is titled with the program's name; a pushed screen by its own.
    readonly property string title: follower.depth > 0 && currentItem && currentItem.title !== undefined
                                    ? currentItem.title : "Amvi"

    function goBack() { follower.goBack() }

    objectName: "stack." + section

    SectionStack {
        id: follower
        app: stack.app
        section: stack.section
        onSync: (pops, pushes) => {
            for (let i = 0; i < pops && stack.depth > 1; ++i)
                stack.pop(StackView.Immediate)
            for (const route of pushes) {
                if (route.kind === "unit")
                    stack.push(Qt.resolvedUrl("UnitLessonsView.qml"), {app: stack.app, unitIndex: route.unitIndex},
                               StackView.Immediate)
                else if (route.kind === "lesson")
                    stack.push(Qt.resolvedUrl("LessonHost.qml"),
                               {app: stack.app, lessonID: route.id, known: follower.hasLesson(route.id)},
                               StackView.Immediate)
                else
                    stack.push(Qt.resolvedUrl("../talk-screens/TalkSceneHost.qml"), {app: stack.app, sceneID: route.id},
                               StackView.Immediate)
            }
        }
    }

    // The lesson's files are read in the background once the Speak section is on screen,
    // so that the first lesson opens as fast as the next.
    property Component lessonScreen: null
    Connections {
        target: stack.Window.window
        enabled: stack.lessonScreen === null && stack.section === "speak"
        function onFrameSwapped() { stack.lessonScreen = Qt.createComponent("LessonHost.qml", Component.Asynchronous) }
    }

    // Screens are named by file, not by type, so that each is read when it is first
    // shown: a start on the Speak home loads none of the lesson's, Talk's or Review's
    // files, nor the modules only they import.
    Component.onCompleted: {
        push(Qt.resolvedUrl(section === "talk" ? "../talk-screens/TalkListView.qml"
                            : section === "review" ? "../review/ReviewView.qml" : "SpeakHomeView.qml"),
             {app: stack.app}, StackView.Immediate)
        follower.start()
    }
}
