#pragma once
// A headless application for a test, and what its pages do: calls through the command bridge
// (answered within 20 seconds, or the test fails), and more web views beside window "main".
// The free functions serve fixtures that hold their application themselves.

#include <future>
#include <memory>
#include <string>

#include "headless/headless.hpp"
#include "platform/json.hpp"

namespace test_support {

using platform::Json;
using platform::headless::HeadlessBackend;
using platform::headless::PageAnswer;

// Waits for a call's answer, at most 20 seconds; one never answered fails the test and gives an
// empty answer.
PageAnswer wait_answer(std::future<PageAnswer>& answer, const std::string& what);

// The page of `webview` calls and waits for the answer.
PageAnswer page_call(HeadlessBackend& backend, const std::string& command, Json args, const std::string& webview = "main");
// The answer's value; a rejection fails the test and gives null.
Json page_value(HeadlessBackend& backend, const std::string& command, Json args, const std::string& webview = "main");
// The rejection text; a resolved call fails the test.
std::string page_rejection(HeadlessBackend& backend, const std::string& command, Json args,
                           const std::string& webview = "main");

// Adds a remote page (a site's content web view) to window "main".
void add_remote_page(const platform::AppHandle& app, const std::string& label = "site",
                     const std::string& url = "https://example.com/");
// Adds a second own page (the toolbar of a webapp window) to window "main".
void add_toolbar_page(const platform::AppHandle& app, const std::string& label = "toolbar");
// Opens a window of its own whose web view "<window_label>_toolbar" shows the toolbar page;
// gives that web view's label.
std::string add_toolbar_window(const platform::AppHandle& app, const std::string& window_label);

class PageApp {
public:
    PageApp() = default;
    // Starts at once; see start().
    PageApp(platform::headless::TestApp::Options options, platform::AppContext context);
    ~PageApp();
    PageApp(const PageApp&) = delete;
    PageApp& operator=(const PageApp&) = delete;

    // Starts the application; a start that fails throws, for the test cannot go on.
    void start(platform::headless::TestApp::Options options, platform::AppContext context);
    // Ends the application, before what it uses goes away.
    void stop() { app_.reset(); }

    HeadlessBackend& backend() { return app_->backend(); }
    const platform::AppHandle& handle() const { return handle_; }

    PageAnswer call(const std::string& command, Json args, const std::string& webview = "main") {
        return page_call(backend(), command, std::move(args), webview);
    }
    Json value(const std::string& command, Json args, const std::string& webview = "main") {
        return page_value(backend(), command, std::move(args), webview);
    }
    std::string rejection(const std::string& command, Json args, const std::string& webview = "main") {
        return page_rejection(backend(), command, std::move(args), webview);
    }

    void add_remote_page(const std::string& label = "site", const std::string& url = "https://example.com/") {
        test_support::add_remote_page(handle_, label, url);
    }
    void add_toolbar_page(const std::string& label = "toolbar") { test_support::add_toolbar_page(handle_, label); }
    std::string add_toolbar_window(const std::string& window_label) {
        return test_support::add_toolbar_window(handle_, window_label);
    }

private:
    std::unique_ptr<platform::headless::TestApp> app_;
    platform::AppHandle handle_;
};

}  // namespace test_support
