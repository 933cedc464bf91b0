#include "TestApplication.h"

// The shell tests start the window, the sheets and the app model's services: they get
// user folders of their own, so that nothing lands in the real home or runtime folders.
static ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new TestApplicationEnvironment(/*privateUserFolders=*/true));
