// The process plug-in: a page ends the program with an exit code, or relaunches it. A relaunch
// ends the event loop first and starts the program again in place (platform/process.hpp), so
// the new start never meets the old instance still running.

#include <limits>

#include "platform/app_builder.hpp"
#include "platform/process.hpp"
#include "plugins/plugins.hpp"

namespace plugins {

namespace {

platform::Conversion<int> exit_code(const platform::Json& value) {
    if (value.is_number_integer()) {
        auto code = value.get<std::int64_t>();
        if (code >= std::numeric_limits<std::int32_t>::min() && code <= std::numeric_limits<std::int32_t>::max())
            return static_cast<int>(code);
        return platform::Refusal{"invalid value: integer `" + value.dump() + "`, expected i32"};
    }
    return platform::Refusal{"invalid type: " + platform::describe_unexpected(value) + ", expected i32"};
}

class ProcessPlugin : public platform::Plugin {
public:
    std::string name() const override { return "process"; }

    bool handle_call(const std::string& operation, platform::Call& call) override {
        if (operation == "exit") {
            auto code = platform::value_or_reject(call, platform::read_call_arg_with<int>(call, "code", exit_code));
            if (!code) return true;
            auto app = call.app();
            platform::resolve_call(std::move(call), nullptr);
            platform::exit_app(app, *code);
            return true;
        }
        if (operation == "restart") {
            auto app = call.app();
            platform::request_restart();
            platform::resolve_call(std::move(call), nullptr);
            platform::exit_app(app, 0);
            return true;
        }
        return false;
    }
};

}  // namespace

platform::PluginPtr process_plugin() { return std::make_shared<ProcessPlugin>(); }

}  // namespace plugins
