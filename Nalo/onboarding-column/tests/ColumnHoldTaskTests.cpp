#include "ColumnFixture.h"

#include "ColumnHoldTask.h"

// The hold control keeps the audio path ready per session and permission, and lets go
// when it leaves.
TEST_F(ColumnTest, TheHoldTaskFollowsTheSessionAndThePermission)
{
    flow().goTo(Beat::yourOrder);
    ColumnHoldTask hold;
    hold.setFlow(&flow());
    EXPECT_FALSE(hold.key().has_value());

    hold.setShown(true);
    ASSERT_TRUE(hold.key().has_value());
    EXPECT_EQ(hold.key()->session, flow().speaking());
    EXPECT_TRUE(hold.key()->granted);
    scheduler.advance();
    EXPECT_EQ(flow().speaking()->buttons(), 1);

    // Each beat has a session of its own: the hold moves to the new one.
    SpeakingSession* first = flow().speaking();
    flow().goTo(Beat::yourAnswer);
    scheduler.advance();
    EXPECT_NE(hold.key()->session, first);
    EXPECT_EQ(flow().speaking()->buttons(), 1);

    // The microphone permission changes: the task starts again with the new key.
    app().setMicStatus(MicStatus::denied);
    EXPECT_FALSE(hold.key()->granted);

    hold.setShown(false);
    scheduler.advance();
    EXPECT_FALSE(hold.key().has_value());
    EXPECT_EQ(flow().speaking()->buttons(), 0);
}
