// Start-up: the plug-ins in their order, the setup hook's work, the context thread, and the
// fatal start-up errors with their exit code.

#include <gtest/gtest.h>
#include <pthread.h>

#include "host_test_support.hpp"
#include "base/app_handle_slot.hpp"
#include "start/setup.hpp"
#include "start/start_up.hpp"

using host_test::ScopedEnv;
using host_test::TempDir;
using platform::headless::HeadlessBackend;
using platform::headless::TestApp;

namespace {

// The plug-in names in their order before setup runs; setup appends "global-shortcut".
const std::vector<std::string> registered_plugins = {
    "notification", "single-instance", "http", "autostart", "clipboard", "process",           "updater",
    "os",           "dialog",          "fs",   "shell",     "store",     "window-decoration",
};

platform::Result<platform::AppContext> test_context() { return platform::headless::test_context(); }

// A plug-in that keeps the application from being built.
class BrokenPlugin : public platform::Plugin {
public:
    std::string name() const override { return "broken"; }
    platform::Status initialize(const platform::AppHandle&) override { return platform::make_error("no device"); }
};

// The single-instance plug-in of every application here must not meet another test's.
class StartUp : public ::testing::Test {
protected:
    // Each test gets a fresh runtime directory for the single-instance files, and KEYBOARD_ONLY is
    // passed as nullopt while it runs.
    TempDir runtime_;
    ScopedEnv runtime_env_{"XDG_RUNTIME_DIR", runtime_.path().string()};
    ScopedEnv keyboard_only_{"KEYBOARD_ONLY", std::nullopt};
};

}  // namespace

// Names are read in the hook before and after setup_app, which shows the shortcut plug-in is
// registered by setup itself.
TEST_F(StartUp, TheThirteenPluginsAreThereWhenSetupRunsAndTheShortcutPluginAfter) {
    std::vector<std::string> at_setup, after_setup;
    quenda::AppHandleSlot slot;
    TestApp::Options options;
    options.plugins = quenda::app_plugins();
    options.setup_hook = [&](const platform::AppHandle& app) {
        at_setup = platform::plugin_names(app);
        auto status = quenda::setup_app(app, slot);
        after_setup = platform::plugin_names(app);
        return status;
    };
    TestApp app(options, platform::headless::test_context());
    ASSERT_TRUE(app.started());
    EXPECT_EQ(at_setup, registered_plugins);
    auto with_shortcuts = registered_plugins;
    with_shortcuts.push_back("global-shortcut");
    EXPECT_EQ(after_setup, with_shortcuts);
}

// setup_app fills the slot with a handle sharing the started app's state, turns off main's
// decorations without resizing it (626 by 720 stays), grabs Control+Shift+KeyI and starts a
// listener that waits for input; a second fill is refused.
TEST_F(StartUp, SetupUndecoratesMainGrabsTheShortcutAndStartsTheListener) {
    quenda::AppHandleSlot slot;
    TestApp::Options options;
    options.setup_hook = [&](const platform::AppHandle& app) { return quenda::setup_app(app, slot); };
    TestApp app(options, platform::headless::test_context());
    auto handle = app.started();
    ASSERT_TRUE(handle);
    ASSERT_TRUE(slot.get());
    EXPECT_EQ(slot.get()->shared_state(), handle->shared_state());

    auto main = app.backend().window("main");
    EXPECT_FALSE(main->decorations);
    EXPECT_EQ(main->operations, std::vector<std::string>{"decorations:false"});
    EXPECT_EQ(main->inner_size, (platform::LogicalSize{626, 720}));  // size kept
    EXPECT_EQ(app.backend().grabbed_shortcuts(), std::vector<std::string>{"Control+Shift+KeyI"});
    EXPECT_TRUE(host_test::wait_until([&] { return app.backend().waiting_for_input(); }));
    // A second application in the same process does not replace the handle in the slot.
    EXPECT_FALSE(slot.fill(platform::AppHandle()));
}

// The keyboard hook fails with "denied": setup still succeeds and undecorates main, the error line
// reaches stderr, waited for since it can come after start-up, and the app keeps running.
TEST_F(StartUp, SetupDoesNotDependOnTheListener) {
    quenda::AppHandleSlot slot;
    TestApp::Options options;
    options.failing_hooks = {{platform::InputHook::keyboard, "denied"}};
    options.setup_hook = [&](const platform::AppHandle& app) { return quenda::setup_app(app, slot); };
    host_test::CapturedFd errors(STDERR_FILENO);
    TestApp app(options, platform::headless::test_context());
    ASSERT_TRUE(app.started());
    EXPECT_FALSE(app.backend().window("main")->decorations);
    const std::string line = "Error: could not install the keyboard hook: denied\n";
    EXPECT_TRUE(host_test::wait_until([&] { return errors.text() == line; })) << errors.text();
    EXPECT_FALSE(app.backend().waiting_for_input());
    EXPECT_FALSE(app.finished(std::chrono::milliseconds(0)));  // still running
}

// run_app_with blocks until the loop ends, so it runs on its own thread; the process-wide slot
// being filled is the sign that setup ran.
TEST_F(StartUp, RunAppRunsTheWholeSequenceUntilTheLoopEnds) {
    auto backend = std::make_unique<HeadlessBackend>();
    HeadlessBackend* headless = backend.get();
    std::promise<int> exit_code;
    std::thread loop([&] { exit_code.set_value(quenda::run_app_with(platform::AppBuilder(std::move(backend)), test_context)); });

    // setup_app has run once the process's slot holds the handle.
    ASSERT_TRUE(host_test::wait_until([] { return quenda::app_handle_slot().get().has_value(); }));
    auto app = *quenda::app_handle_slot().get();
    auto with_shortcuts = registered_plugins;
    with_shortcuts.push_back("global-shortcut");
    EXPECT_EQ(platform::plugin_names(app), with_shortcuts);
    EXPECT_FALSE(headless->window("main")->decorations);
    EXPECT_TRUE(host_test::wait_until([&] { return headless->waiting_for_input(); }));
    // dispatch_command serves the own pages.
    EXPECT_EQ(host_test::call(*headless, "get_os_type", platform::Json::object()).value, "Windows");

    // The listener is stopped before exit_app, and the code given to exit_app, 7, becomes
    // run_app_with's return value.
    headless->stop_input();
    platform::exit_app(app, 7);
    loop.join();
    EXPECT_EQ(exit_code.get_future().get(), 7);
}

// The factory records its own thread's stack size and name; the 16-byte buffer is the Linux limit
// for thread names, NUL included.
TEST_F(StartUp, TheContextIsBuiltOnANamedThreadWithAnEightMebibyteStack) {
    std::size_t stack = 0;
    std::string name;
    bool on_main_thread = true;
    pthread_t caller = pthread_self();
    auto outcome = quenda::build_context_on_thread([&]() -> platform::Result<platform::AppContext> {
        pthread_attr_t attributes;
        pthread_getattr_np(pthread_self(), &attributes);
        pthread_attr_getstacksize(&attributes, &stack);
        pthread_attr_destroy(&attributes);
        char buffer[16] = {};
        pthread_getname_np(pthread_self(), buffer, sizeof buffer);
        name = buffer;
        on_main_thread = pthread_equal(pthread_self(), caller);
        return platform::headless::test_context();
    });
    ASSERT_TRUE(outcome.context);
    EXPECT_EQ(outcome.context->config.identifier, "app.quenda.test.app");
    EXPECT_FALSE(on_main_thread);
    EXPECT_GE(stack, 8u * 1024 * 1024);
    EXPECT_EQ(name, "gen-app-context");
}

// Each case uses a fresh builder and captures stderr. A context that errs or throws gives the same
// two lines, the exception's text in place of the error; a failing plug-in and a bad configured
// window label give one line each. All end with 101.
TEST_F(StartUp, FatalErrorsEndWithExitCode101AndSayWhatFailed) {
    struct Case {
        const char* what;
        std::function<void(platform::AppBuilder&)> prepare;
        quenda::ContextFactory context;
        std::string errors;
    } cases[] = {
        {"context error", nullptr, [] { return platform::Result<platform::AppContext>(platform::make_error("bad table")); },
         "building the application context failed: bad table\ncreating the generated application context failed\n"},
        {"context exception", nullptr,
         []() -> platform::Result<platform::AppContext> { throw std::runtime_error("out of memory"); },
         "building the application context failed: out of memory\ncreating the generated application context failed\n"},
        {"plug-in", [](platform::AppBuilder& builder) { platform::register_plugin(builder, std::make_shared<BrokenPlugin>()); },
         test_context, "running the application failed: plug-in broken failed to initialise: no device\n"},
        {"configured window",
         nullptr,
         [] {
             auto context = platform::headless::test_context();
             context.config.windows[0].label = "main window";
             return platform::Result<platform::AppContext>(context);
         },
         "Failed to setup app: window labels must only include alphanumeric characters, `-`, `/`, `:` and `_`; got "
         "`main window`\n"},
    };
    for (auto& c : cases) {
        platform::AppBuilder builder(std::make_unique<HeadlessBackend>());
        if (c.prepare) c.prepare(builder);
        testing::internal::CaptureStderr();
        int code = quenda::run_app_with(std::move(builder), c.context);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.errors) << c.what;
        EXPECT_EQ(code, 101) << c.what;
    }
}
