#include "platform/runtime.hpp"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

namespace {

thread_local bool is_worker_thread = false;

// A fixed set of worker threads taking tasks from one queue. The threads live for the life of
// the process (they are detached: the process may end while a task still waits).
class WorkerPool {
public:
    explicit WorkerPool(unsigned threads) {
        for (unsigned i = 0; i < threads; ++i) {
            std::thread([this] { work(); }).detach();
        }
    }

    void push(Task task) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(task));
        }
        ready_.notify_one();
    }

private:
    void work() {
        is_worker_thread = true;
        for (;;) {
            Task task;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [this] { return !queue_.empty(); });
                task = std::move(queue_.front());
                queue_.pop_front();
            }
            run_guarded(task);
        }
    }

    static void run_guarded(Task& task) {
        // A task that throws must not take the worker (or the process) down with it.
        try {
            task();
        } catch (...) {
        }
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Task> queue_;
};

WorkerPool& workers() {
    static WorkerPool* pool = new WorkerPool(std::max(2u, std::thread::hardware_concurrency()));
    return *pool;
}

}  // namespace

void spawn_task(Task task) { workers().push(std::move(task)); }

void spawn_blocking_task(Task task) {
    // Each blocking task gets a thread of its own: blocking work (the input listener waits for
    // the life of the process) must never hold up the workers.
    std::thread([task = std::move(task)]() mutable {
        try {
            task();
        } catch (...) {
        }
    }).detach();
}

bool on_worker_thread() { return is_worker_thread; }

}  // namespace platform
