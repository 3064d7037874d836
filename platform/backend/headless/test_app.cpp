#include "core/app_state.hpp"
#include "headless/headless.hpp"

namespace platform::headless {

TestApp::TestApp(Options options, AppContext context) {
    auto backend = std::make_unique<HeadlessBackend>();
    backend->default_scale_factor = options.scale_factor;
    backend->screen = options.screen;
    backend->failing_hooks = options.failing_hooks;
    backend->taken_shortcuts = options.taken_shortcuts;
    backend_ = backend.get();
    started_ = started_promise_.get_future().share();
    finished_ = finished_promise_.get_future().share();

    AppBuilder builder(std::move(backend));
    for (auto& plugin : options.plugins) register_plugin(builder, plugin);
    if (options.command_handler) builder.set_command_handler(options.command_handler);
    if (!options.resource_directory.empty()) builder.set_resource_directory(options.resource_directory);
    auto started_flag = std::make_shared<std::atomic<bool>>(false);
    builder.set_setup_hook([this, hook = options.setup_hook, started_flag](const AppHandle& app) -> Status {
        Status status = hook ? hook(app) : Status::success();
        if (status && !started_flag->exchange(true)) started_promise_.set_value(app);
        return status;
    });

    thread_ = std::thread([this, builder = std::move(builder), context = std::move(context), started_flag]() mutable {
        auto result = run_event_loop(std::move(builder), std::move(context));
        if (!started_flag->exchange(true)) {
            started_promise_.set_value(result ? make_error("the application ended with exit code " +
                                                           std::to_string(*result) + " before it started")
                                              : make_error(result.error()));
        }
        finished_promise_.set_value(std::move(result));
    });
}

TestApp::~TestApp() {
    if (!stopped_) stop();
}

Result<AppHandle> TestApp::started() { return started_.get(); }

int TestApp::stop(int code) {
    if (!stopped_) {
        stopped_ = true;
        backend_->stop_input();
        auto app = started_.get();
        if (app) exit_app(*app, code);
        if (thread_.joinable()) thread_.join();
    }
    auto result = finished_.get();
    return result ? *result : -1;
}

std::optional<Result<int>> TestApp::finished(std::chrono::milliseconds wait) {
    if (finished_.wait_for(wait) != std::future_status::ready) return std::nullopt;
    return finished_.get();
}

bool test_operation_match(std::string_view key, std::string_view operation) {
    if (key.ends_with('*')) return operation.starts_with(key.substr(0, key.size() - 1));
    return key == operation;
}

AppContext test_context() {
    AppContext context;
    context.config.product_name = "Quenda Test";
    context.config.version = "1.4.8";
    context.config.identifier = "app.quenda.test.app";
    WindowOptions main;
    main.label = "main";
    main.title = "Quenda Test";
    main.inner_size = {626, 720};
    main.page = "index.html";
    context.config.windows.push_back(main);
    auto grants = std::make_shared<GrantTable>();
    grants->test_operation_match = test_operation_match;
    Grant own_pages;
    own_pages.operation = "*";
    own_pages.windows = {"*"};
    grants->grants.push_back(own_pages);
    Grant remote_pages;
    remote_pages.operation = "notification:*";
    remote_pages.windows = {"*"};
    remote_pages.origin = GrantOrigin::remote_pages;
    remote_pages.remote_urls = {"https://*/**", "https://*:*/**", "http://*/**", "http://*:*/**"};
    grants->grants.push_back(remote_pages);
    context.grants = grants;
    return context;
}

}  // namespace platform::headless
