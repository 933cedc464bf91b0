import QtQuick
import Nalo

// The self-check controls over the running lesson: reveal, mark and next go to the lesson.
SelfCheckControls {
    id: controls

    required property LessonModel lesson

    app: controls.lesson.app
    revealed: controls.lesson.revealed
    answered: controls.lesson.marked !== null && controls.lesson.marked !== undefined
    marked: controls.lesson.marked === true
    willAdvance: controls.lesson.willAdvance
    beat: controls.lesson.beat
    onReveal: controls.lesson.reveal()
    onMark: (saidIt) => controls.lesson.mark(saidIt)
    onNext: controls.lesson.advance()
}
