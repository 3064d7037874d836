// The desktop backend's event loop, on its own (GLib only, no display): tasks run on the loop's
// thread in the order posted, from any thread; delayed tasks never run early; quit ends the
// loop with its code, also when it comes before the loop runs; tasks posted after the end, and
// delayed tasks still waiting then, are dropped, not run and not kept.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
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
    struct Posted {
        int delay_ms;
        steady_clock::time_point before, after;  // around the call that posted it
    };
    std::vector<Posted> posted;
    std::vector<std::pair<int, steady_clock::time_point>> ran;  // which task (its delay), when
    auto record = [&](int which) {
        EXPECT_TRUE(loop.on_loop_thread());
        ran.emplace_back(which, steady_clock::now());
        if (ran.size() == 3) loop.quit(0);
    };
    auto post_after = [&](int delay_ms, std::function<void()> task) {
        const auto before = steady_clock::now();
        loop.post_after(milliseconds(delay_ms), std::move(task));
        posted.push_back({delay_ms, before, steady_clock::now()});
    };
    std::thread([&] {
        post_after(40, [&] { record(40); });
        post_after(10, [&] { record(10); });
        post_after(0, [&] { record(0); });  // at once, like post
    }).join();
    EXPECT_EQ(loop.run(), 0);
    ASSERT_EQ(ran.size(), 3u);
    auto posting = [&](int which) {
        return *std::find_if(posted.begin(), posted.end(), [&](const Posted& p) { return p.delay_ms == which; });
    };
    for (const auto& [which, at] : ran) {
        const Posted task = posting(which);
        EXPECT_GE(at - task.before, milliseconds(which)) << "the task of " << which << " ms ran early";
    }
    // Tasks run in the order they fall due, not in the order they were posted: a task surely due
    // before another (a machine under load may post the next one late) ran before it.
    for (std::size_t first = 0; first < ran.size(); ++first) {
        for (std::size_t later = first + 1; later < ran.size(); ++later) {
            const Posted ran_later = posting(ran[later].first), ran_first = posting(ran[first].first);
            EXPECT_FALSE(ran_later.after + milliseconds(ran_later.delay_ms) < ran_first.before + milliseconds(ran_first.delay_ms))
                << "the task of " << ran[later].first << " ms was due before the task of " << ran[first].first
                << " ms but ran after it";
        }
    }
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
