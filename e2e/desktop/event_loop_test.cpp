// The desktop backend's event loop, on its own (GLib only, no display): tasks run on the loop's
// thread in the order posted, from any thread; delayed tasks never run early; quit ends the
// loop with its code, also when it comes before the loop runs; tasks posted after the end, and
// delayed tasks still waiting then, are dropped, not run and not kept.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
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

TEST(EventLoop, DelayedTasksRunOnTheLoopNoEarlierThanAsked) {
    using namespace std::chrono;
    EventLoop loop;
    loop.bind_to_current_thread();
    const auto posted = steady_clock::now();
    std::vector<std::pair<int, milliseconds>> ran;  // which task, how long after posting
    auto record = [&](int which) {
        EXPECT_TRUE(loop.on_loop_thread());
        ran.emplace_back(which, duration_cast<milliseconds>(steady_clock::now() - posted));
    };
    std::thread([&] {
        loop.post_after(40ms, [&] {
            record(40);
            loop.quit(0);
        });
        loop.post_after(10ms, [&] { record(10); });
        loop.post_after(0ms, [&] { record(0); });  // at once, like post
    }).join();
    EXPECT_EQ(loop.run(), 0);
    ASSERT_EQ(ran.size(), 3u);
    EXPECT_EQ(ran[0].first, 0);
    EXPECT_EQ(ran[1].first, 10);
    EXPECT_GE(ran[1].second, 10ms);
    EXPECT_EQ(ran[2].first, 40);
    EXPECT_GE(ran[2].second, 40ms);
}

TEST(EventLoop, DelayedTasksStillWaitingAtTheEndAreDroppedAndNeverRun) {
    using namespace std::chrono;
    auto task = std::make_shared<std::packaged_task<int()>>([] { return 1; });
    auto answer = task->get_future();
    {
        EventLoop loop;
        loop.bind_to_current_thread();
        loop.post_after(200ms, [task] { (*task)(); });
        loop.post_after(5ms, [&] { loop.quit(0); });
        task.reset();
        EXPECT_EQ(loop.run(), 0);
        EXPECT_THROW(answer.get(), std::future_error) << "quit drops the waiting task";
    }

    // A loop destroyed before its delayed task was due takes the task along: the thread's next
    // loop, on the same GLib context, never sees it fire.
    bool fired = false;
    {
        EventLoop gone;
        gone.bind_to_current_thread();
        gone.post_after(10ms, [&] { fired = true; });
    }
    EventLoop next;
    next.bind_to_current_thread();
    next.post_after(60ms, [&] { next.quit(0); });
    EXPECT_EQ(next.run(), 0);
    EXPECT_FALSE(fired);
}

}  // namespace
}  // namespace platform::gtk
