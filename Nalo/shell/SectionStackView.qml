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
    initialItem: section === "talk" ? talkRoot : section === "review" ? reviewRoot : speakRoot

    SectionStack {
        id: follower
        app: stack.app
        section: stack.section
        onSync: (pops, pushes) => {
            for (let i = 0; i < pops && stack.depth > 1; ++i)
                stack.pop(StackView.Immediate)
            for (const route of pushes) {
                if (route.kind === "unit")
                    stack.push(unitPage, {unitIndex: route.unitIndex}, StackView.Immediate)
                else if (route.kind === "lesson")
                    stack.push(lessonHost, {lessonID: route.id, known: follower.hasLesson(route.id)}, StackView.Immediate)
                else
                    stack.push(talkScene, {sceneID: route.id}, StackView.Immediate)
            }
        }
    }

    Component {
        id: speakRoot
        SpeakHomeView { app: stack.app }
    }
    Component {
        id: talkRoot
        TalkListView { app: stack.app }
    }
    Component {
        id: reviewRoot
        ReviewView { app: stack.app }
    }
    Component {
        id: unitPage
        UnitLessonsView { app: stack.app }
    }
    Component {
        id: lessonHost
        LessonHost { app: stack.app }
    }
    Component {
        id: talkScene
        TalkSceneHost { app: stack.app }
    }

    Component.onCompleted: follower.start()
}
