// Work started ahead on a worker: waited for by the step that needs it, and by its owner's end.
#include "foundation/WorkAhead.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

TEST(WorkAhead, WaitGivesTheWorkDoneAndOnlyOnce)
{
    cWorkAhead work;
    std::atomic<int> nDone{0};
    std::thread::id workerId;
    EXPECT_FALSE(work.Wait()) << "nothing started";
    ASSERT_TRUE(work.Start([&] {
        Sleep(50);
        workerId = std::this_thread::get_id();
        ++nDone;
    }));
    EXPECT_FALSE(work.Start([&] { nDone += 10; })) << "earlier work not yet waited for";
    EXPECT_TRUE(work.Wait());
    EXPECT_EQ(nDone.load(), 1);
    EXPECT_NE(workerId, std::this_thread::get_id());
    EXPECT_FALSE(work.Wait());
    ASSERT_TRUE(work.Start([&] { ++nDone; })) << "a new start after the wait";
    EXPECT_TRUE(work.Wait());
    EXPECT_EQ(nDone.load(), 2);
}

// An owner that goes before anyone waited still waits for its worker.
TEST(WorkAhead, AnOwnerThatGoesWaitsForTheWorker)
{
    auto flag = std::make_shared<std::atomic<bool>>(false);
    {
        cWorkAhead work;
        work.Start([flag] {
            Sleep(100);
            *flag = true;
        });
    }
    EXPECT_TRUE(flag->load());
}

} // namespace
