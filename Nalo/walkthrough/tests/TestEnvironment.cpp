#include "TestApplication.h"

// The walk starts the whole program: it gets user folders of its own, so that nothing
// lands in the real home or runtime folders, and the end of the day checks them.
static ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new TestApplicationEnvironment(/*privateUserFolders=*/true));
