import QtQuick
import Nalo

// The lesson's four steps in the lesson toolbar: the current one selected, the steps
// up to the furthest reached clickable. `select` gets the step's raw value; the lesson
// decides whether to move.
SegmentedRow {
    id: steps

    // Raw values of LessonStep, 0 to 3.
    property int current: 0
    property int reached: 0
    signal select(int step)

    objectName: "stepSegments"
    accessibleName: "Lesson steps"
    choice: SegmentedChoice {
        titles: ["Listen", "Say it", "Make it yours", "Your turn"]
        enabledCount: steps.reached + 1
        selected: steps.current
        onPicked: (index) => steps.select(index)
    }
}
