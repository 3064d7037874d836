// The file-system plug-in ("fs"): files of the application's directories and of what the user
// picked, for the application's own pages. Every path passes the file scope before anything
// touches the disk, and the disk work runs on the blocking pool, never on the event loop.
// The calls and their answers are listed in fs_operations.hpp.

#include <memory>

#include "fs_operations.hpp"
#include "platform/call_handoff.hpp"
#include "plugins/plugins.hpp"

namespace plugins {

namespace {

class FsPlugin : public platform::Plugin {
public:
    std::string name() const override { return "fs"; }

    bool handle_call(const std::string& operation, platform::Call& call) override {
        if (files::is_unsupported_operation(operation)) {
            reject_call(std::move(call), "fs:" + operation + " is not supported");
            return true;
        }
        auto run = files::find_operation(operation);
        if (!run) return false;
        platform::answer_from_blocking_pool(std::move(call), run);
        return true;
    }
};

}  // namespace

platform::PluginPtr fs_plugin() { return std::make_shared<FsPlugin>(); }

}  // namespace plugins
