// The desktop backend's event outbox over its real event loop (GLib only, no display): events
// sent from any thread reach the pages in the order sent, every one of them, in batches at least
// a frame apart; a lone event after a quiet spell is not held back, nor are waiting events when
// the backend flushes them ahead of an answer to a page, nor events after a hand-over that took
// longer than a frame.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "event_outbox.hpp"

namespace platform::gtk {
namespace {

using namespace std::chrono;
using Clock = steady_clock;

constexpr microseconds frame{20'000};

struct Batch {
    Clock::time_point at;
    std::vector<int> numbers;  // the payloads, in the order delivered
};

class EventOutboxTest : public ::testing::Test {
protected:
    EventOutboxTest() { loop.bind_to_current_thread(); }

    static EventDelivery numbered(int n) { return EventDelivery{"mouse_move", Json::array({n, 0}), "main"}; }

    EventLoop loop;
    std::vector<Batch> batches;
    EventOutbox outbox{loop, [this](std::vector<EventDelivery> batch) {
                           EXPECT_TRUE(loop.on_loop_thread());
                           Batch seen{Clock::now(), {}};
                           for (const auto& delivery : batch) seen.numbers.push_back(delivery.payload[0].get<int>());
                           batches.push_back(std::move(seen));
                       },
                       frame};
};

TEST_F(EventOutboxTest, EveryEventArrivesInOrderInBatchesAFrameApart) {
    constexpr int count = 1500;
    std::thread sender([&] {
        // About two events a millisecond, with bursts, as a fast pointer makes them.
        for (int n = 0; n < count; ++n) {
            outbox.send(numbered(n));
            if (n % 4 == 3) std::this_thread::sleep_for(2ms);
        }
        // Once the last batch is out, the loop ends.
        loop.post_after(duration_cast<milliseconds>(frame) * 3, [&] { loop.quit(0); });
    });
    EXPECT_EQ(loop.run(), 0);
    sender.join();

    std::vector<int> heard;
    for (const auto& batch : batches) heard.insert(heard.end(), batch.numbers.begin(), batch.numbers.end());
    ASSERT_EQ(heard.size(), static_cast<std::size_t>(count)) << "no event is lost or merged";
    for (int n = 0; n < count; ++n) ASSERT_EQ(heard[n], n) << "events keep the order they were sent in";

    // Batched: far fewer hand-overs than events, none within a frame of the one before (less a
    // millisecond for the clock reads around the hand-over).
    ASSERT_GT(batches.size(), 1u);
    EXPECT_LT(batches.size(), static_cast<std::size_t>(count) / 2);
    for (std::size_t i = 1; i < batches.size(); ++i)
        EXPECT_GE(batches[i].at - batches[i - 1].at, frame - 1ms) << "batch " << i << " came within a frame of the one before";
}

TEST_F(EventOutboxTest, ALoneEventGoesOutAtOnceAndTheNextWaitsForTheFrame) {
    bool first_out_at_once = false;
    std::size_t batches_right_after_second = 0;
    loop.post([&] {
        // Nothing went out for longer than a frame: on the loop thread the event is delivered
        // before send returns.
        outbox.send(numbered(1));
        first_out_at_once = batches.size() == 1;
        // Within the frame of that batch, the next events wait for the frame to end.
        outbox.send(numbered(2));
        outbox.send(numbered(3));
        batches_right_after_second = batches.size();
        loop.post_after(duration_cast<milliseconds>(frame) * 3, [&] { loop.quit(0); });
    });
    EXPECT_EQ(loop.run(), 0);
    EXPECT_TRUE(first_out_at_once);
    EXPECT_EQ(batches_right_after_second, 1u);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].numbers, std::vector<int>{1});
    EXPECT_EQ(batches[1].numbers, (std::vector<int>{2, 3}));
    EXPECT_GE(batches[1].at - batches[0].at, frame - 1ms);
}

TEST_F(EventOutboxTest, AFlushHandsOverWhatWaitsAtOnceAndTheFramesCountFromIt) {
    std::size_t after_flush = 0;
    loop.post([&] {
        outbox.send(numbered(1));  // at once
        outbox.send(numbered(2));  // waits for the frame...
        outbox.send(numbered(3));
        outbox.flush();  // ...unless an answer to a page is about to go out
        after_flush = batches.size();
        outbox.flush();  // nothing waits: nothing goes out
        outbox.send(numbered(4));  // within a frame of the flush: waits again
        loop.post_after(duration_cast<milliseconds>(frame) * 4, [&] { loop.quit(0); });
    });
    EXPECT_EQ(loop.run(), 0);
    EXPECT_EQ(after_flush, 2u);
    ASSERT_EQ(batches.size(), 3u) << "the flush planned before is not made twice";
    EXPECT_EQ(batches[1].numbers, (std::vector<int>{2, 3}));
    EXPECT_EQ(batches[2].numbers, std::vector<int>{4});
    EXPECT_GE(batches[2].at - batches[1].at, frame - 1ms);
}

// A page that takes longer than a frame over its batch (a busy web process, a slow machine) must
// neither get the next batch right after it nor hold every later event back.
TEST_F(EventOutboxTest, AHandOverLongerThanAFrameIsFollowedAFrameLaterAndNothingIsHeldBack) {
    std::atomic<bool> slow_started{false};
    Clock::time_point slow_ended{};
    std::vector<Batch> seen;
    EventOutbox slow_outbox{loop, [&](std::vector<EventDelivery> batch) {
                                Batch got{Clock::now(), {}};
                                for (const auto& delivery : batch) got.numbers.push_back(delivery.payload[0].get<int>());
                                seen.push_back(got);
                                if (seen.size() == 1) {
                                    slow_started = true;
                                    std::this_thread::sleep_for(frame * 3 / 2);
                                    slow_ended = Clock::now();
                                }
                            },
                            frame};
    std::thread sender([&] {
        while (!slow_started) std::this_thread::sleep_for(1ms);
        slow_outbox.send(numbered(2));  // while the page is still busy with the first batch
        std::this_thread::sleep_for(frame * 4);
        slow_outbox.send(numbered(3));  // long after: goes out without a wait
        loop.post_after(duration_cast<milliseconds>(frame) * 3, [&] { loop.quit(0); });
    });
    loop.post([&] { slow_outbox.send(numbered(1)); });
    EXPECT_EQ(loop.run(), 0);
    sender.join();

    ASSERT_EQ(seen.size(), 3u) << "an event sent after a slow hand-over is not held back";
    EXPECT_EQ(seen[0].numbers, std::vector<int>{1});
    EXPECT_EQ(seen[1].numbers, std::vector<int>{2});
    EXPECT_EQ(seen[2].numbers, std::vector<int>{3});
    EXPECT_GE(seen[1].at - slow_ended, frame - 1ms) << "the next batch waits a frame from the end of the slow one";
}

// With no frame to wait for, every event goes out on its own, at once, however many follow.
TEST_F(EventOutboxTest, WithoutAFrameEveryEventGoesOutAtOnce) {
    std::vector<int> heard;
    std::vector<std::size_t> heard_right_after_send;
    EventOutbox at_once{loop, [&](std::vector<EventDelivery> batch) {
                            for (const auto& delivery : batch) heard.push_back(delivery.payload[0].get<int>());
                        },
                        microseconds{0}};
    loop.post([&] {
        for (int n = 1; n <= 3; ++n) {
            at_once.send(numbered(n));
            heard_right_after_send.push_back(heard.size());
        }
        loop.post_after(duration_cast<milliseconds>(frame), [&] { at_once.send(numbered(4)); });
        loop.post_after(duration_cast<milliseconds>(frame) * 2, [&] { loop.quit(0); });
    });
    EXPECT_EQ(loop.run(), 0);
    EXPECT_EQ(heard_right_after_send.front(), 1u);
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 3, 4})) << "no event is held back for a flush that never comes";
}

}  // namespace
}  // namespace platform::gtk
