/*
 * Turns a call's path argument into a ScopedPath. When the options name a base directory, the path
 * text is joined onto that application directory; the result must be absolute and must pass the
 * application's file scope. The scope's answer is the path to open, and the lexically normalised
 * form keeps links for the checks that need them.
 */
#include "fs_paths.hpp"

#include "platform/file_scope.hpp"
#include "platform/paths.hpp"
#include "platform/utf8.hpp"
#include "shared/call_values.hpp"

namespace plugins::files {

namespace fs = std::filesystem;
using platform::Json;

namespace {

// Only these five names are known; any other is refused, and the name is converted to well-formed
// UTF-8 before it goes into the message.
platform::Result<fs::path> base_directory(const platform::AppHandle& app, const std::string& name) {
    if (name == "AppConfig") return platform::app_config_directory(app);
    if (name == "AppData") return platform::app_data_directory(app);
    if (name == "AppLocalData") return platform::app_local_data_directory(app);
    if (name == "AppCache") return platform::app_cache_directory(app);
    if (name == "AppLog") return platform::app_log_directory(app);
    return platform::make_error("unknown base directory: " + platform::to_well_formed_utf8(name));
}

}  // namespace

platform::Result<ScopedPath> read_scoped_path(const platform::Call& call, std::string_view key, const Json& options,
                                              std::string_view base_key) {
    auto text = platform::read_call_arg<std::string>(call, key);
    if (auto* error = std::get_if<platform::ArgError>(&text)) return platform::make_error(error->text());
    fs::path path(std::get<std::string>(text));

    auto base = options.find(std::string(base_key));
    // Without a base directory, or with null, the path is used exactly as given.
    if (base != options.end() && !base->is_null()) {
        if (!base->is_string()) return platform::make_error(std::string(base_key) + " must be the name of a base directory");
        auto directory = base_directory(call.app(), base->get<std::string>());
        if (!directory) return platform::make_error(directory.error());
        // An absolute path stays as it is: the base directory only anchors relative ones.
        path = *directory / path;
    }
    ScopedPath scoped;
    // Set before the absolute check so that the refusal can name the path, e.g. "logs/a.txt" with
    // no base directory.
    scoped.shown = platform::to_well_formed_utf8(path.string());
    if (!path.is_absolute())
        return platform::make_error("path must be absolute or name a base directory: " + scoped.shown);

    auto checked = platform::file_scope(call.app()).check(path);
    // An empty answer from the scope check means the path is outside the scope.
    if (!checked) return platform::make_error("forbidden path: " + scoped.shown);
    // Resolved only as text, e.g. "/a/b/../c" gives "/a/c", without touching the disk, so a link
    // in the last part stays visible.
    scoped.lexical = path.lexically_normal();
    scoped.checked = std::move(*checked);
    return scoped;
}

}  // namespace plugins::files
