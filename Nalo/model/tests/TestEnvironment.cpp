#include "TestApplication.h"

// The model tests start the window, the network and the media devices: they get user
// folders of their own, so that nothing lands in the real home or runtime folders.
static ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new TestApplicationEnvironment(/*privateUserFolders=*/true));
