// A call handed over to a task or a callback keeps its promise: it is answered exactly once,
// and a call that goes unanswered on the way is rejected as dropped, never left waiting.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "platform/call_handoff.hpp"

namespace {

using platform::Call;
using platform::CallAnswer;
using platform::Json;
using platform::Result;
using platform::Status;

const char* const dropped = "call was dropped without an answer";

// Every answer a call's reply channel received, from whichever thread gave it.
class Answers {
public:
    Call call() {
        return Call(platform::AppHandle(), "test:call", Json{{"n", 1}}, platform::CallSource{},
                    [this](CallAnswer answer) {
                        std::lock_guard lock(mutex_);
                        answers_.push_back(std::move(answer));
                        changed_.notify_all();
                    });
    }

    // The answers once there is one (or after a few seconds without any).
    std::vector<CallAnswer> wait() {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(10), [this] { return !answers_.empty(); });
        return answers_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<CallAnswer> answers_;
};

void expect_one(const std::vector<CallAnswer>& answers, bool resolved, const Json& value, const std::string& message) {
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].resolved, resolved);
    EXPECT_EQ(answers[0].value, value);
    EXPECT_EQ(answers[0].message, message);
}

TEST(CallHandoff, WorkOnTheBlockingPoolAnswersWithItsResult) {
    struct Case {
        const char* what;
        std::function<void(Call&&)> hand_over;
        bool resolved;
        Json value;
        std::string message;
    } cases[] = {
        {"a value, read from the call",
         [](Call&& call) {
             platform::answer_from_blocking_pool(std::move(call), [](const Call& held) -> Result<Json> {
                 return std::get<Json>(held.payload())["n"];
             });
         },
         true, 1, ""},
        {"an error",
         [](Call&& call) {
             platform::answer_from_blocking_pool(std::move(call),
                                                 [](const Call&) -> Result<Json> { return platform::make_error("no"); });
         },
         false, nullptr, "no"},
        {"a status that succeeded",
         [](Call&& call) {
             platform::answer_from_blocking_pool(std::move(call), [](const Call&) { return Status::success(); });
         },
         true, nullptr, ""},
        {"a status that failed",
         [](Call&& call) {
             platform::answer_from_blocking_pool(std::move(call),
                                                 [](const Call&) -> Status { return platform::make_error("full"); });
         },
         false, nullptr, "full"},
        {"work that throws",
         [](Call&& call) {
             platform::answer_from_blocking_pool(std::move(call), [](const Call&) -> Result<Json> {
                 throw std::runtime_error("broken");
             });
         },
         false, nullptr, dropped},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto answers = std::make_unique<Answers>();
        c.hand_over(answers->call());
        expect_one(answers->wait(), c.resolved, c.value, c.message);
    }
}

TEST(CallHandoff, AHandedOverCallIsAnsweredOnceAndADroppedTaskRejectsIt) {
    // Copies of the task that all run: only the first reaches the caller.
    Answers twice;
    platform::hand_over_call(
        twice.call(),
        [](platform::Task task) {
            platform::Task copy = task;
            task();
            copy();
        },
        [](Call call) { platform::resolve_call(std::move(call), "served"); });
    expect_one(twice.wait(), true, "served", "");

    // A queue that throws the task away (an event loop that has ended).
    Answers lost;
    platform::hand_over_call(lost.call(), [](platform::Task) {}, [](Call call) {
        platform::resolve_call(std::move(call), "never");
    });
    expect_one(lost.wait(), false, nullptr, dropped);

    // A task that runs but leaves the call unanswered.
    Answers ignored;
    platform::hand_over_call(ignored.call(), [](platform::Task task) { task(); }, [](Call) {});
    expect_one(ignored.wait(), false, nullptr, dropped);
}

TEST(CallHandoff, AReplyForLaterAnswersOnceAndAnUnusedOneRejects) {
    Answers given;
    {
        auto reply = platform::answer_later(given.call());
        auto copy = reply;
        copy(Json("first"));
        reply(platform::make_error("second"));
    }
    expect_one(given.wait(), true, "first", "");

    Answers unused;
    {
        auto reply = platform::answer_later(unused.call());
        auto copy = reply;
    }
    expect_one(unused.wait(), false, nullptr, dropped);
}

}  // namespace
