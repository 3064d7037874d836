// Build and install step: the files that put the program into a Linux desktop's menus, made from
// the configuration's bundle settings.
//
//   bundle_files icons <logo.png> <folder>
//       Every PNG of the bundle icon list ("icons/<W>x<H>.png", "icons/<W>x<H>@<S>x.png") as
//       the logo scaled to W*S x H*S pixels, laid out as an icon theme wants it:
//       <folder>/hicolor/<W>x<H>[@<S>]/apps/<package name>.png. The list's other files (the
//       Windows and macOS icon files) are not images of one size and are left out.
//   bundle_files desktop-entry <program> <folder>
//       <folder>/<package name>.desktop: the menu entry that starts <program> (its installed
//       path), with the product name, the bundle comment and categories, and the package name
//       as its icon.
//
// Anything it cannot do fails the step with a message.

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>

#include "autostart/desktop_entry.hpp"
#include "config/app_config.hpp"

namespace {

namespace fs = std::filesystem;

int fail(const std::string& message) {
    std::fprintf(stderr, "bundle_files: %s\n", message.c_str());
    return 1;
}

struct IconSize {
    int width, height, scale;
    std::string theme_folder() const {
        std::string folder = std::to_string(width) + "x" + std::to_string(height);
        return scale == 1 ? folder : folder + "@" + std::to_string(scale);
    }
};

std::optional<IconSize> icon_size(const std::string& bundle_path) {
    static const std::regex pattern(R"((?:^|/)([1-9][0-9]{0,3})x([1-9][0-9]{0,3})(?:@([1-9])x)?\.png$)");
    std::smatch match;
    if (!std::regex_search(bundle_path, match, pattern)) return std::nullopt;
    return IconSize{std::stoi(match[1]), std::stoi(match[2]), match[3].matched ? std::stoi(match[3]) : 1};
}

int make_icons(const platform::AppConfig& config, const fs::path& logo, const fs::path& folder) {
    GError* error = nullptr;
    GdkPixbuf* source = gdk_pixbuf_new_from_file(logo.c_str(), &error);
    if (!source) {
        std::string why = error ? error->message : "unknown error";
        if (error) g_error_free(error);
        return fail("cannot read the logo " + logo.string() + ": " + why);
    }
    int made = 0;
    for (const auto& bundle_path : config.bundle_icons) {
        auto size = icon_size(bundle_path);
        if (!size) continue;
        GdkPixbuf* scaled = gdk_pixbuf_scale_simple(source, size->width * size->scale, size->height * size->scale,
                                                    GDK_INTERP_HYPER);
        const fs::path target = folder / "hicolor" / size->theme_folder() / "apps" / (config.package.package_name + ".png");
        std::error_code created;
        fs::create_directories(target.parent_path(), created);
        const bool saved = scaled && gdk_pixbuf_save(scaled, target.c_str(), "png", &error, nullptr);
        if (scaled) g_object_unref(scaled);
        if (!saved) {
            std::string why = error ? error->message : "cannot scale the logo";
            if (error) g_error_free(error);
            g_object_unref(source);
            return fail("cannot write " + target.string() + ": " + why);
        }
        ++made;
    }
    g_object_unref(source);
    if (made == 0) return fail("the bundle icon list names no PNG icon of a size");
    return 0;
}

int make_desktop_entry(const platform::AppConfig& config, const fs::path& program, const fs::path& folder) {
    if (!program.is_absolute()) return fail("the program path must be absolute: " + program.string());
    const plugins::MenuEntry entry{config.product_name, config.bundle_comment, config.package.package_name,
                                   config.bundle_categories};
    const fs::path file = folder / (config.package.package_name + ".desktop");
    std::error_code created;
    fs::create_directories(folder, created);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << plugins::menu_entry_text(entry, program);
    out.close();
    if (!out) return fail("cannot write " + file.string());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string usage = "usage: bundle_files icons <logo.png> <folder> | desktop-entry <program> <folder>";
    if (argc != 4) return fail(usage);
    auto config = quenda::app_config();
    if (!config) return fail(config.error());
    const std::string mode = argv[1];
    if (mode == "icons") return make_icons(*config, argv[2], argv[3]);
    if (mode == "desktop-entry") return make_desktop_entry(*config, argv[2], argv[3]);
    return fail(usage);
}
