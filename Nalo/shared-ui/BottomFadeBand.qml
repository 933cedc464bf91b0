import QtQuick
import Nalo

// A mask that keeps content at its top and fades it out downwards.
Rectangle {
    gradient: Gradient {
        GradientStop { position: 0; color: "black" }
        GradientStop { position: 1; color: "transparent" }
    }
    ProbeMark { name: "fade.bottom" }
}
