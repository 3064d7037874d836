// The store plug-in ("store"): key-value stores kept in files of the application data
// directory. Every page that opens a path gets a handle (a resource id) to the one in-memory
// store of that file, which lives until the program ends; the file changes only on "save".
// The calls and their answers are listed in store_operations.hpp.

#include <memory>

#include "platform/call_handoff.hpp"
#include "plugins/plugins.hpp"
#include "store_operations.hpp"

namespace plugins {

namespace {

using platform::Call;

class StorePlugin : public platform::Plugin {
public:
    std::string name() const override { return "store"; }

    bool handle_call(const std::string& operation, Call& call) override {
        const store::Operation* found = store::find_operation(operation);
        if (!found) return false;
        if (!found->on_disk) {
            platform::answer_call(std::move(call), found->run(*registry_, call));
            return true;
        }
        // Disk work: off the event loop.
        platform::answer_from_blocking_pool(std::move(call), [run = found->run, registry = registry_](const Call& call) {
            return run(*registry, call);
        });
        return true;
    }

private:
    std::shared_ptr<store::StoreRegistry> registry_ = std::make_shared<store::StoreRegistry>();
};

}  // namespace

platform::PluginPtr store_plugin() { return std::make_shared<StorePlugin>(); }

}  // namespace plugins
