import QtQuick
import Nalo

// The first-run onboarding. Empty for now: the onboarding flow fills it.
Item {
    property AppModel app
    objectName: "onboarding"
}
