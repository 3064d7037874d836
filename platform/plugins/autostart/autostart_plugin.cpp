// The start-at-login plug-in: an XDG autostart entry named after the application identifier
// ($XDG_CONFIG_HOME/autostart/<identifier>.desktop) that starts this program's executable. The
// entry is the registration: no copy of the switch is kept anywhere else. File work runs on
// the blocking pool, never on the event loop.

#include <fstream>
#include <iterator>
#include <memory>

#include "desktop_entry.hpp"
#include "platform/app_builder.hpp"
#include "platform/atomic_write.hpp"
#include "platform/call_handoff.hpp"
#include "platform/process.hpp"
#include "plugins/plugins.hpp"

namespace plugins {

namespace {

namespace fs = std::filesystem;

// Refuses identifiers that would not name a single file directly inside the autostart folder:
// empty, "." or "..", or any holding a slash. For example "my.app" gives <autostart
// folder>/my.app.desktop.
platform::Result<fs::path> entry_path(const platform::AppHandle& app) {
    const std::string& identifier = platform::app_context(app).config.identifier;
    if (identifier.empty() || identifier == "." || identifier == ".." || identifier.find('/') != std::string::npos)
        return platform::make_error("the application identifier \"" + identifier + "\" cannot name an autostart entry");
    auto directory = autostart_directory();
    if (!directory) return platform::make_error(directory.error());
    return *directory / (identifier + ".desktop");
}

// Written to a temporary file beside the entry and renamed over it, so a session starting
// meanwhile sees the old entry or the new one, never half of one.
platform::Status write_entry(const fs::path& path, const std::string& text) {
    platform::AtomicWrite how;
    // Mode 0644 leaves the entry readable by the session; create_folder is set because the
    // autostart folder may not exist yet on a fresh account.
    how.temporary_name = path.filename().string() + ".XXXXXX";
    how.mode = 0644;
    how.create_folder = true;
    auto failure = platform::write_file_atomically(path, text, how);
    if (!failure) return platform::Status::success();
    // A failure while making the folder names the folder, any other failure names the entry.
    if (failure->step == platform::WriteFailure::Step::create_folder)
        return platform::make_error("cannot create " + path.parent_path().string() + ": " + failure->error.message());
    return platform::make_error("cannot write " + path.string() + ": " + failure->error.message());
}

// A path that is not a regular file, or whose status cannot be read, counts as disabled rather
// than as an error; only an existing entry that cannot be opened fails. Enabled means present and
// not Hidden=true.
platform::Result<bool> entry_enabled(const fs::path& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return false;
    std::ifstream file(path, std::ios::binary);
    if (!file) return platform::make_error("cannot read " + path.string());
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return !autostart_entry_hidden(text);
}

class AutostartPlugin : public platform::Plugin {
public:
    explicit AutostartPlugin(std::vector<std::string> extra_args) : extra_args_(std::move(extra_args)) {}

    std::string name() const override { return "autostart"; }

    bool handle_call(const std::string& operation, platform::Call& call) override {
        // Unknown operations return false before the call is moved away, so the caller still holds
        // it to reject as not found.
        if (operation != "enable" && operation != "disable" && operation != "is_enabled") return false;
        // The operation and the extra arguments are captured by copy because the work runs on the
        // blocking pool after handle_call has returned.
        platform::answer_from_blocking_pool(std::move(call), [operation, extra_args = extra_args_](const platform::Call& call)
                                                -> platform::Result<platform::Json> {
            auto app = call.app();
            auto path = entry_path(app);
            if (!path) return platform::make_error(path.error());
            if (operation == "is_enabled") {
                auto enabled = entry_enabled(*path);
                if (!enabled) return platform::make_error(enabled.error());
                return platform::Json(*enabled);
            }
            if (operation == "enable") {
                auto program = platform::program_path();
                // program_path() is empty when no executable was recorded at start, and an entry
                // without a program would start nothing.
                if (program.empty()) return platform::make_error("cannot tell which program to start at login");
                // The product name becomes the entry's Name; the plug-in's extra arguments follow
                // the program on the Exec line.
                auto text = autostart_entry_text(platform::app_context(app).config.product_name, program, extra_args);
                auto written = write_entry(*path, text);
                if (!written) return platform::make_error(written.error());
                return platform::Json(nullptr);
            }
            // The remaining operation is "disable". fs::remove reports no error for a file that is
            // already absent, so disabling twice succeeds.
            std::error_code error;
            fs::remove(*path, error);
            if (error) return platform::make_error("cannot remove " + path->string() + ": " + error.message());
            return platform::Json(nullptr);
        });
        return true;
    }

private:
    std::vector<std::string> extra_args_;
};

}  // namespace

// The plug-in adds extra_args to the Exec line of every entry it writes.
platform::PluginPtr autostart_plugin(AutostartLauncher, std::vector<std::string> extra_args) {
    return std::make_shared<AutostartPlugin>(std::move(extra_args));
}

}  // namespace plugins
