#pragma once
#include "TalkSceneInfo.h"

// One row of the Talk list.
struct TalkRow {
    TalkSceneInfo scene;
    bool isOpen = false;  // the scene's unit is open with every lesson done
    bool isDone = false;  // the scene was finished

    friend bool operator==(const TalkRow&, const TalkRow&) = default;
};
