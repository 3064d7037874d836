// "app:name", "app:version", "app:framework_version": the product's identity, from the
// configuration; "app:app_hide" and "app:app_show".

#include "builtin_plugins/services_list.hpp"
#include "platform/app_builder.hpp"

namespace platform::detail {

namespace {

// The version of this platform layer, reported as the framework's version.
constexpr const char* platform_version = "1.0.0";

class AppService : public Plugin {
public:
    std::string name() const override { return "app"; }

    bool handle_call(const std::string& operation, Call& call) override {
        const auto& config = app_context(call.app()).config;
        if (operation == "name") resolve_call(std::move(call), config.product_name);
        else if (operation == "version") resolve_call(std::move(call), config.version);
        else if (operation == "framework_version") resolve_call(std::move(call), platform_version);
        // Hiding and showing the application as a whole is a notion of other desktops; here the
        // interface hides and shows its windows one by one.
        else if (operation == "app_hide" || operation == "app_show") resolve_call(std::move(call), nullptr);
        else return false;
        return true;
    }
};

}  // namespace

PluginPtr app_service() { return std::make_shared<AppService>(); }

}  // namespace platform::detail
