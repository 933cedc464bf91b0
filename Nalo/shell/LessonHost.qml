import QtQuick
import Nalo

// The lesson screen for a lesson id; an empty screen for an id the course doesn't have.
Loader {
    id: host

    property AppModel app
    property string lessonID
    // The course has the lesson.
    property bool known: false
    readonly property var menuLesson: item && item.menuLesson !== undefined ? item.menuLesson : null
    readonly property string title: item && item.title !== undefined ? item.title : "Amvi"

    objectName: "lessonHost"
    active: known
    sourceComponent: LessonScreen {
        app: host.app
        lessonID: host.lessonID
    }
}
