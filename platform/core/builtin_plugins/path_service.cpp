// The path service: the application's directories by name, and the usual path arithmetic, so
// that pages build paths the way the program does.
//   resolve_directory {directory, path?}  -> absolute path of a named directory (+ a relative path)
//   join {paths}, resolve {paths}, normalize {path}, dirname {path}, basename {path, ext?},
//   extname {path}, is_absolute {path}

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "builtin_plugins/service_args.hpp"
#include "builtin_plugins/services_list.hpp"
#include "core/app_state.hpp"
#include "platform/paths.hpp"

namespace platform::detail {

namespace {

namespace fs = std::filesystem;

Result<fs::path> home_directory() {
    const char* home = std::getenv("HOME");
    // An empty HOME is treated the same as an unset one.
    if (!home || !*home) return make_error("cannot determine the home directory: HOME is not set");
    return fs::path(home);
}

// A user directory of the XDG user-dirs convention, falling back to a folder of the home.
Result<fs::path> user_directory(const char* variable, const char* fallback) {
    // The variable counts only when it is set, non-empty and absolute. With XDG_DESKTOP_DIR unset
    // and HOME=/home/u, the result is /home/u/Desktop.
    if (const char* value = std::getenv(variable); value && *value && fs::path(value).is_absolute()) return fs::path(value);
    auto home = home_directory();
    if (!home) return home;
    return *home / fallback;
}

Result<fs::path> named_directory(const AppHandle& app, const std::string& name) {
    // Built once on first use. Lookup is by exact, case-sensitive name, and each entry computes
    // its path afresh on every call.
    static const std::map<std::string, std::function<Result<fs::path>(const AppHandle&)>> directories = {
        {"AppConfig", [](const AppHandle& a) { return app_config_directory(a); }},
        {"AppData", [](const AppHandle& a) { return app_data_directory(a); }},
        {"AppLocalData", [](const AppHandle& a) { return app_local_data_directory(a); }},
        {"AppCache", [](const AppHandle& a) { return app_cache_directory(a); }},
        {"AppLog", [](const AppHandle& a) { return app_log_directory(a); }},
        {"Resource", [](const AppHandle& a) -> Result<fs::path> { return a.state().resource_directory; }},
        {"Home", [](const AppHandle&) { return home_directory(); }},
        {"Temp", [](const AppHandle&) -> Result<fs::path> { return fs::temp_directory_path(); }},
        {"Desktop", [](const AppHandle&) { return user_directory("XDG_DESKTOP_DIR", "Desktop"); }},
        {"Document", [](const AppHandle&) { return user_directory("XDG_DOCUMENTS_DIR", "Documents"); }},
        {"Download", [](const AppHandle&) { return user_directory("XDG_DOWNLOAD_DIR", "Downloads"); }},
    };
    auto found = directories.find(name);
    if (found == directories.end()) return make_error("unknown directory: " + name);
    return found->second(app);
}

// Yields the path in the host's native string form.
std::string text(const fs::path& path) { return path.string(); }

class PathService : public Plugin {
public:
    std::string name() const override { return "path"; }

    bool handle_call(const std::string& operation, Call& call) override {
        if (operation == "resolve_directory") resolve_directory(call);
        else if (operation == "join" || operation == "resolve") join(call, operation == "resolve");
        else if (operation == "normalize") with_path(call, [](const fs::path& p) -> Json { return text(p.lexically_normal()); });
        else if (operation == "dirname") with_path(call, [](const fs::path& p) -> Json { return text(p.parent_path()); });
        else if (operation == "extname") with_path(call, [](const fs::path& p) -> Json {
            auto ext = p.extension().string();
            // The extension includes its dot, which is dropped: "x.txt" gives "txt". A leading-dot
            // name such as ".bashrc" has no extension and gives "".
            return ext.empty() ? ext : ext.substr(1);
        });
        else if (operation == "is_absolute") with_path(call, [](const fs::path& p) -> Json { return p.is_absolute(); });
        else if (operation == "basename") basename(call);
        else return false;
        return true;
    }

private:
    static void resolve_directory(Call& call) {
        auto directory = take_string(call, "directory");
        if (!directory) return;
        std::string relative;
        // `path` is optional, and null is treated as absent.
        if (const auto* args = std::get_if<Json>(&call.payload()); args && args->is_object()) {
            if (auto found = args->find("path"); found != args->end() && !found->is_null()) {
                if (!found->is_string()) {
                    reject_call(std::move(call), "invalid args `path` for command `" + call.command() +
                                                     "`: invalid type: " + describe_unexpected(*found) +
                                                     ", expected a string");
                    return;
                }
                relative = found->get<std::string>();
            }
        }
        auto base = named_directory(call.app(), *directory);
        if (!base) return reject_call(std::move(call), base.error());
        fs::path path = *base;
        if (!relative.empty()) {
            fs::path addition(relative);
            // Joining an absolute path with /= would replace the base directory entirely, so it is
            // refused.
            if (addition.is_absolute()) return reject_call(std::move(call), "not a relative path: " + relative);
            path /= addition;
        }
        resolve_call(std::move(call), text(path.lexically_normal()));
    }

    static void join(Call& call, bool resolve) {
        auto parts = take_strings(call, "paths");
        if (!parts) return;
        // Resolve starts from the process's current working directory, so relative parts end up
        // absolute.
        fs::path path = resolve ? fs::current_path() : fs::path();
        for (const auto& part : *parts) path /= part;  // an absolute part starts over, as path joining does
        // Join output is not normalized, so "a" and "../b" stay "a/../b"; only resolve normalizes.
        resolve_call(std::move(call), text(resolve ? path.lexically_normal() : path));
    }

    static void with_path(Call& call, const std::function<Json(const fs::path&)>& answer) {
        auto path = take_string(call, "path");
        if (!path) return;
        // The path is treated as text only, and it is never checked to exist.
        resolve_call(std::move(call), answer(fs::path(*path)));
    }

    static void basename(Call& call) {
        auto path = take_string(call, "path");
        if (!path) return;
        std::string name = fs::path(*path).filename().string();
        if (name.empty()) name = fs::path(*path).parent_path().filename().string();  // "a/b/" -> "b"
        if (const auto* args = std::get_if<Json>(&call.payload()); args && args->is_object()) {
            // A non-string ext is ignored rather than rejected.
            if (auto ext = args->find("ext"); ext != args->end() && ext->is_string()) {
                auto suffix = ext->get<std::string>();
                // The suffix is removed only when the name is strictly longer, so the result is
                // never empty: "a.txt" with ".txt" gives "a", while ".txt" stays ".txt".
                if (!suffix.empty() && name.size() > suffix.size() && name.ends_with(suffix))
                    name.resize(name.size() - suffix.size());
            }
        }
        resolve_call(std::move(call), name);
    }
};

}  // namespace

PluginPtr path_service() { return std::make_shared<PathService>(); }

}  // namespace platform::detail
