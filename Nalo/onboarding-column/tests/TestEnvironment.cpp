#include "TestApplication.h"

// These tests start the app model's services and views: they get user folders of their
// own, so that nothing lands in the real home or runtime folders.
static ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new TestApplicationEnvironment(/*privateUserFolders=*/true));
