/*
 * Reads request lines from standard input on a detached thread, wraps each script into a page-side
 * async function that reports through "e2e:result", and prints outcomes and errors as "E2E" JSON
 * lines. handle_call receives what the page reports back, so lines come from both the reader
 * thread and the loop; output_mutex keeps each line whole. with_control_grant copies a grant table
 * and adds own-page grants for every window.
 */
#include "control_plugin.hpp"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "platform/app_builder.hpp"
#include "platform/webview.hpp"

namespace e2e {

namespace {

std::mutex output_mutex;

void print_line(const platform::Json& message) {
    std::lock_guard lock(output_mutex);
    // Dumped without indent and with non-ASCII escaped, so each message stays on one line; invalid
    // UTF-8 is replaced instead of throwing.
    std::string text = "E2E " + message.dump(-1, ' ', true, platform::Json::error_handler_t::replace) + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

// Runs the body as an async function; a syntax error or a throw becomes the failed outcome.
std::string wrap_script(long long id, const std::string& body) {
    const std::string literal = platform::Json(body).dump(-1, ' ', true);
    const std::string id_text = std::to_string(id);
    // The body becomes an escaped string literal, so its quotes and newlines cannot break the
    // wrapper. Building the function inside then() turns a syntax error into a rejection, and an
    // undefined value becomes null because JSON has no undefined.
    return "(function () {\n"
           "  const report = (outcome) => window.__QUENDA__.invoke('e2e:result', outcome);\n"
           "  const AsyncFunction = Object.getPrototypeOf(async function () {}).constructor;\n"
           "  Promise.resolve().then(() => new AsyncFunction(" + literal + ")()).then(\n"
           "    (value) => report({ id: " + id_text + ", ok: true, value: value === undefined ? null : value }),\n"
           "    (error) => report({ id: " + id_text + ", ok: false,"
           " error: String(error && error.message !== undefined ? error.message : error) }));\n"
           "})();";
}

// One line of standard input, read straight from the descriptor: a thread blocked in the C
// library's stdin would hold its lock, and a relaunch flushes every stream before it starts the
// program again.
bool read_line(std::string& line) {
    // Keeps bytes read past the last newline for the next call; when read returns 0 or fails with
    // anything but EINTR, input has ended and leftover bytes without a newline are not returned.
    static std::string pending;
    for (;;) {
        if (auto end = pending.find('\n'); end != std::string::npos) {
            line = pending.substr(0, end);
            pending.erase(0, end + 1);
            return true;
        }
        char buffer[4096];
        ssize_t got = ::read(0, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        pending.append(buffer, static_cast<std::size_t>(got));
    }
}

void serve_requests(platform::AppHandle app) {
    // The loop runs (and window "main" exists) once a query about it is answered.
    for (int attempt = 0; attempt < 600 && !platform::find_webview(app, "main"); ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    print_line({{"ready", true}});

    std::string line;
    while (read_line(line)) {
        // Parsing without exceptions yields a value that is not an object on bad input, so such a
        // line is skipped with no answer.
        platform::Json request = platform::Json::parse(line, nullptr, false);
        if (!request.is_object() || !request.contains("id") || !request["id"].is_number_integer()) continue;
        const long long id = request["id"].get<long long>();
        const std::string label = request.value("webview", "main");
        const std::string script = request.value("script", "");
        auto webview = platform::find_webview(app, label);
        if (!webview) {
            print_line({{"id", id}, {"ok", false}, {"error", "no web view " + label}});
            continue;
        }
        // Only a failed hand-over is answered here; a script that was handed over answers later
        // through handle_call.
        if (auto handed = platform::eval_in_webview(*webview, wrap_script(id, script)); !handed)
            print_line({{"id", id}, {"ok", false}, {"error", handed.error()}});
    }
    platform::exit_app(app, 0);
}

class ControlPlugin : public platform::Plugin {
public:
    std::string name() const override { return "e2e"; }

    platform::Status initialize(const platform::AppHandle& app) override {
        // The thread is detached because it blocks on standard input for the program's whole life.
        std::thread([app] { serve_requests(app); }).detach();
        return platform::Status::success();
    }

    bool handle_call(const std::string& operation, platform::Call& call) override {
        if (operation != "result") return false;
        const auto* args = std::get_if<platform::Json>(&call.payload());
        // A byte payload is answered with a failure that carries no id.
        print_line(args ? *args : platform::Json{{"ok", false}, {"error", "bytes instead of an outcome"}});
        // Resolving with null completes the page's invoke call.
        platform::resolve_call(std::move(call), nullptr);
        return true;
    }
};

}  // namespace

platform::PluginPtr control_plugin() { return std::make_shared<ControlPlugin>(); }

std::shared_ptr<const platform::GrantTable> with_control_grant(std::shared_ptr<const platform::GrantTable> table,
                                                               const std::vector<std::string>& more) {
    // Works on a copy so the shared table stays unchanged; a null table starts from an empty one.
    auto extended = std::make_shared<platform::GrantTable>(table ? *table : platform::GrantTable{});
    std::vector<std::string> operations{"e2e:result"};
    operations.insert(operations.end(), more.begin(), more.end());
    for (const auto& operation : operations) {
        platform::Grant grant;
        grant.operation = operation;
        grant.windows = {"*"};
        grant.origin = platform::GrantOrigin::own_pages;
        extended->grants.push_back(grant);
    }
    return extended;
}

}  // namespace e2e
