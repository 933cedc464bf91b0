import QtQuick
import Nalo

// A mask that fades content in from its top.
Rectangle {
    gradient: Gradient {
        GradientStop { position: 0; color: "transparent" }
        GradientStop { position: 1; color: "black" }
    }
    ProbeMark { name: "fade.top" }
}
