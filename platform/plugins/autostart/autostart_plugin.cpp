// The start-at-login plug-in: an XDG autostart entry named after the application identifier
// ($XDG_CONFIG_HOME/autostart/<identifier>.desktop) that starts this program's executable. The
// entry is the registration: no copy of the switch is kept anywhere else. File work runs on
// the blocking pool, never on the event loop.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "desktop_entry.hpp"
#include "platform/app_builder.hpp"
#include "platform/process.hpp"
#include "platform/runtime.hpp"
#include "plugins/plugins.hpp"

namespace plugins {

namespace {

namespace fs = std::filesystem;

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
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (error) return platform::make_error("cannot create " + path.parent_path().string() + ": " + error.message());
    std::string temp = path.string() + ".XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return platform::make_error("cannot write " + path.string() + ": " + std::strerror(errno));
    auto fail = [&](int error_number) -> platform::Status {
        ::close(fd);
        ::unlink(temp.c_str());
        return platform::make_error("cannot write " + path.string() + ": " + std::strerror(error_number));
    };
    std::size_t written = 0;
    while (written < text.size()) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(errno);
        written += static_cast<std::size_t>(n);
    }
    if (::fchmod(fd, 0644) != 0 || ::fsync(fd) != 0) return fail(errno);
    ::close(fd);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int saved = errno;
        ::unlink(temp.c_str());
        return platform::make_error("cannot write " + path.string() + ": " + std::strerror(saved));
    }
    return platform::Status::success();
}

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
        if (operation != "enable" && operation != "disable" && operation != "is_enabled") return false;
        auto held = std::make_shared<platform::Call>(std::move(call));
        platform::spawn_blocking_task([held, operation, extra_args = extra_args_] {
            auto app = held->app();
            auto path = entry_path(app);
            if (!path) return platform::reject_call(std::move(*held), path.error());
            if (operation == "is_enabled") {
                auto enabled = entry_enabled(*path);
                if (!enabled) return platform::reject_call(std::move(*held), enabled.error());
                return platform::resolve_call(std::move(*held), *enabled);
            }
            if (operation == "enable") {
                auto program = platform::program_path();
                if (program.empty())
                    return platform::reject_call(std::move(*held), "cannot tell which program to start at login");
                auto text = autostart_entry_text(platform::app_context(app).config.product_name, program, extra_args);
                auto written = write_entry(*path, text);
                if (!written) return platform::reject_call(std::move(*held), written.error());
                return platform::resolve_call(std::move(*held), nullptr);
            }
            std::error_code error;
            fs::remove(*path, error);
            if (error) return platform::reject_call(std::move(*held), "cannot remove " + path->string() + ": " + error.message());
            platform::resolve_call(std::move(*held), nullptr);
        });
        return true;
    }

private:
    std::vector<std::string> extra_args_;
};

}  // namespace

platform::PluginPtr autostart_plugin(AutostartLauncher, std::vector<std::string> extra_args) {
    return std::make_shared<AutostartPlugin>(std::move(extra_args));
}

}  // namespace plugins
