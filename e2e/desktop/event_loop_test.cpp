// The desktop backend's event loop, on its own (GLib only, no display): tasks run on the loop's
// thread in the order posted, from any thread; quit ends the loop with its code, also when it
// comes before the loop runs; tasks posted after the end are dropped, not run and not kept.

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <thread>
#include <vector>

#include "event_loop.hpp"

namespace platform::gtk {
namespace {

TEST(EventLoop, RunsTasksInPostOrderOnItsThread) {
    EventLoop loop;
    loop.bind_to_current_thread();
    std::vector<int> order;
    bool all_on_loop = true;
    std::thread poster([&] {
        for (int i = 0; i < 2000; ++i)
            loop.post([&, i] {
                order.push_back(i);
                all_on_loop = all_on_loop && loop.on_loop_thread();
                if (i == 0) loop.post([&] { order.push_back(-1); });
                // Posted from the loop after the task above was queued, so it ends the loop
                // after that task has run.
                if (i == 1999) loop.post([&] { loop.quit(3); });
            });
    });
    EXPECT_EQ(loop.run(), 3);
    poster.join();
    ASSERT_EQ(order.size(), 2001u);
    std::vector<int> posted_from_outside;
    for (int value : order)
        if (value >= 0) posted_from_outside.push_back(value);
    ASSERT_EQ(posted_from_outside.size(), 2000u);
    for (int i = 0; i < 2000; ++i) EXPECT_EQ(posted_from_outside[i], i);
    // The task posted from the loop came after the one that posted it.
    EXPECT_GT(std::find(order.begin(), order.end(), -1) - order.begin(), 0);
    EXPECT_TRUE(all_on_loop);
}

TEST(EventLoop, QuitBeforeRunEndsAtOnceWithTheFirstCode) {
    EventLoop loop;
    loop.bind_to_current_thread();
    loop.quit(9);
    loop.quit(1);
    EXPECT_EQ(loop.run(), 9);
}

TEST(EventLoop, TasksAfterTheEndAreDroppedSoWaitersAreNotLeftHanging) {
    EventLoop loop;
    loop.bind_to_current_thread();
    std::thread([&] { loop.quit(0); }).join();
    EXPECT_EQ(loop.run(), 0);
    auto task = std::make_shared<std::packaged_task<int()>>([] { return 1; });
    auto answer = task->get_future();
    loop.post([task] { (*task)(); });
    task.reset();
    EXPECT_THROW(answer.get(), std::future_error);
}

}  // namespace
}  // namespace platform::gtk
