#pragma once
#include "Task.h"
#include "TestScheduler.h"

#include <gtest/gtest.h>

// Runs an asynchronous call to its end on virtual time and gives its result.
template <class T>
T runToEnd(Async<T> body)
{
    TestScheduler clock;
    auto task = startTask(clock, std::move(body));
    clock.advanceUntil([&] { return task.isFinished(); }, std::chrono::hours(1));
    EXPECT_TRUE(task.isFinished());
    if constexpr (!std::is_void_v<T>) return *task.result();
}
