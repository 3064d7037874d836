#pragma once
// Building the application context on a thread of its own with an 8 MiB stack: the generated
// context (configuration, asset table, grants) is large, and the main thread's stack is not
// ours to size.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "platform/context.hpp"
#include "platform/result.hpp"

namespace quenda {

using ContextFactory = std::function<platform::Result<platform::AppContext>()>;

inline constexpr std::size_t context_thread_stack_size = 8 * 1024 * 1024;
// Thread names are at most 15 characters.
inline constexpr const char* context_thread_name = "gen-app-context";

struct ContextThreadOutcome {
    std::optional<platform::AppContext> context;  // set on success
    bool thread_failed = false;  // the thread could not be created; `error` says why
    std::string error;           // what went wrong
};

// Runs `factory` on the context thread and waits for it to end. A failure of the factory (an
// error or an exception) is reported on standard error by the thread itself.
ContextThreadOutcome build_context_on_thread(const ContextFactory& factory);

}  // namespace quenda
