#pragma once
// Handing a call over to where its answer is made: a task on another thread, or a callback that
// a dialog or the clipboard calls later. A call moves but is never copied, while a task or a
// callback may be; these helpers hold the call for them and keep its promise: one answer, and
// a call that goes unanswered (a task dropped unrun, work that throws, a callback never called)
// is rejected as dropped.

#include <functional>
#include <utility>

#include "platform/call.hpp"
#include "platform/json.hpp"
#include "platform/result.hpp"
#include "platform/runtime.hpp"

namespace platform {

// Answers the call with a result: a value resolves it, an error rejects it with its text. A
// status resolves it with null.
void answer_call(Call&& call, Result<Json> result);
void answer_call(Call&& call, const Status& status);

// Moves the call, unread, into a task that `post` queues (spawn_task, spawn_blocking_task, the
// event loop's queue) and gives it to `serve` there, which answers it.
void hand_over_call(Call&& call, const std::function<void(Task)>& post, std::function<void(Call)> serve);

// Runs `work` on a thread of the blocking pool and answers the call with what it gives (a
// Result<Json> or a Status). `work` reads the call (its arguments, its source) and leaves the
// answer to this helper.
template <class Work>
void answer_from_blocking_pool(Call&& call, Work work) {
    hand_over_call(std::move(call), spawn_blocking_task, [work = std::move(work)](Call held) mutable {
        auto result = work(std::as_const(held));
        answer_call(std::move(held), std::move(result));
    });
}

// The call as a reply for a callback to give later: the first result answers the call, later
// ones are ignored, and when the last copy of the reply goes unused the call is rejected as
// dropped.
using CallReply = std::function<void(Result<Json>)>;
CallReply answer_later(Call&& call);

}  // namespace platform
