#pragma once
// What the targets that call one plug-in through a headless application share: a home folder of
// the run's own for the application's folders, the reading of an input as calls, and one call
// checked the way every call must be answered.
//
// An input is one call a line: the operation's name, a blank, the JSON text of its arguments
//   create_channel {"id":"news","name":"News"}
// A line whose arguments are not JSON text calls with an empty object.

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.hpp"
#include "headless/headless.hpp"
#include "platform/json.hpp"

namespace fuzz {

// The application's folders go to a folder of this run.
inline bool private_home() {
    static const bool done = [] {
        const auto home = std::filesystem::temp_directory_path() / ("quenda-fuzz-home-" + std::to_string(::getpid()));
        std::filesystem::create_directories(home);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
        return true;
    }();
    return done;
}

struct PluginCall {
    std::string operation;
    platform::Json args;
};

// At most `most` calls of the input, in order.
inline std::vector<PluginCall> read_calls(std::string_view text, std::size_t most = 16) {
    std::vector<PluginCall> calls;
    while (!text.empty() && calls.size() < most) {
        const auto end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const auto blank = line.find(' ');
        PluginCall call{std::string(line.substr(0, blank)), platform::Json::object()};
        if (blank != std::string_view::npos)
            if (auto args = platform::parse_json_text(line.substr(blank + 1))) call.args = std::move(*args);
        calls.push_back(std::move(call));
    }
    return calls;
}

// Makes the call from the web view and gives its answer; it must come within ten seconds, with
// a reason when it is a refusal, and be writable as JSON text.
inline platform::CallAnswer checked_call(platform::headless::HeadlessBackend& backend, const std::string& webview,
                                         const std::string& command, const platform::Json& args) {
    auto answer = backend.call_from_page(webview, command, args);
    FUZZ_CHECK(answer.wait_for(std::chrono::seconds(10)) == std::future_status::ready, "a call was never answered");
    auto got = answer.get().answer;
    FUZZ_CHECK(got.resolved || !got.message.empty(), "a call was refused without a reason");
    (void)got.value.dump(-1, ' ', false, platform::Json::error_handler_t::replace);
    return got;
}

}  // namespace fuzz
