#pragma once
// The async runtime: a fixed pool of worker threads for short tasks, and a blocking pool that
// gives each blocking task a thread of its own. Tasks are detached: nobody waits for them.
// Both pools are process-wide and start with their first task.

#include <functional>

namespace platform {

using Task = std::function<void()>;

// Runs the task on one of the worker threads.
void spawn_task(Task task);
// Runs the task on a thread of the blocking pool; for work that waits for a long time.
void spawn_blocking_task(Task task);

// True on a thread of the worker pool (tests and assertions).
bool on_worker_thread();

}  // namespace platform
