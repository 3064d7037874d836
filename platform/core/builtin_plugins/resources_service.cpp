// "resources:close": a page gives back a resource it holds (a store handle, a request, a tray).

#include "builtin_plugins/services_list.hpp"
#include "platform/resources.hpp"

namespace platform::detail {

namespace {

class ResourcesService : public Plugin {
public:
    std::string name() const override { return "resources"; }

    bool handle_call(const std::string& operation, Call& call) override {
        // Every other operation is left to other services by returning false.
        if (operation != "close") return false;
        auto id = value_or_reject(call, read_call_arg_with<ResourceId>(call, "rid", [](const Json& value) -> Conversion<ResourceId> {
            // Only a non-negative JSON number parsed as unsigned and no larger than UINT32_MAX is
            // taken as an id.
            if (value.is_number_unsigned() && value.get<std::uint64_t>() <= UINT32_MAX) return value.get<ResourceId>();
            return Refusal{"invalid type: " + describe_unexpected(value) + ", expected a resource id"};
        }));
        // Already rejected, but still reported as handled.
        if (!id) return true;
        // When the table's close reports false, the call is rejected with the id it named.
        if (!resource_table(call.app()).close(*id)) {
            reject_call(std::move(call), "resource id " + std::to_string(*id) + " is invalid");
            return true;
        }
        resolve_call(std::move(call), nullptr);
        return true;
    }
};

}  // namespace

PluginPtr resources_service() { return std::make_shared<ResourcesService>(); }

}  // namespace platform::detail
