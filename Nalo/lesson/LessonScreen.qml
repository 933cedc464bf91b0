import QtQuick
import Nalo

// One lesson on screen. Empty for now: the lesson flow fills it. The Lesson menu acts
// on `menuLesson` while this screen is on top of the shown Speak stack.
Item {
    property AppModel app
    property string lessonID
    property LessonMenuTarget menuLesson: null
    property string title: "Amvi"
    objectName: "lessonScreen"
}
