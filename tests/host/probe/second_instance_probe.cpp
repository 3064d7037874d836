// A small program for the second-start tests: an application on the headless backend with the
// single-instance plug-in and the host's on_second_instance. It prints "ready" once it runs as
// the first instance, then, for every second start handed over to it, the host's report line,
// the "single-instance" payload and what happened to window "main". It ends when its standard
// input closes.

#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "headless/headless.hpp"
#include "start/second_instance.hpp"
#include "plugins/plugins.hpp"

int main() {
    auto owned = std::make_unique<platform::headless::HeadlessBackend>();
    auto* backend = owned.get();
    platform::AppBuilder builder(std::move(owned));
    platform::register_plugin(builder, plugins::single_instance_plugin([backend](const platform::AppHandle& app,
                                                                                 std::vector<std::string> args,
                                                                                 std::string cwd) {
        quenda::on_second_instance(app, args, cwd);
        std::string operations;
        auto main = backend->window("main");
        for (const auto& operation : main->operations) operations += operation + ",";
        std::cout << "event: " << backend->deliveries().back().event << " " << backend->deliveries().back().payload.dump()
                  << "\nmain: " << operations << std::endl;
    }));
    builder.set_setup_hook([](const platform::AppHandle& app) {
        std::cout << "ready" << std::endl;
        std::thread([app] {
            std::string ignored;
            while (std::getline(std::cin, ignored)) {
            }
            platform::exit_app(app, 0);
        }).detach();
        return platform::Status::success();
    });
    auto ran = platform::run_event_loop(std::move(builder), platform::headless::test_context());
    if (!ran) {
        std::cerr << ran.error() << std::endl;
        return 101;
    }
    return *ran;
}
