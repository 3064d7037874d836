// quenda_asset_pack: turns the interface's build output into the C++ source of the embedded
// asset table.
//   quenda_asset_pack --dist <folder> --output <file.cpp> [--quality 0-11] [page-module.js ...]
// The page modules are embedded in the order given.

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "emit_source.hpp"
#include "pack_table.hpp"

namespace {

// Prints the message and the usage line to standard error; exit code 2 sets argument errors apart
// from the 1 of packing or writing failures.
int usage(const char* message) {
    std::fprintf(stderr, "quenda_asset_pack: %s\nusage: quenda_asset_pack --dist <folder> --output <file.cpp> "
                         "[--quality 0-11] [page-module.js ...]\n", message);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    quenda::assets::PackOptions options;
    std::string output;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option given as the last argument has no value, so it falls through to the unknown
        // option branch below.
        const bool has_value = i + 1 < argc;
        if (arg == "--dist" && has_value) {
            options.build_output = argv[++i];
        } else if (arg == "--output" && has_value) {
            output = argv[++i];
        } else if (arg == "--quality" && has_value) {
            const std::string_view value = argv[++i];
            // The whole value must parse as a number from 0 to 11; "9x" stops before the x and is
            // rejected.
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), options.quality);
            if (ec != std::errc() || end != value.data() + value.size() || options.quality < 0 || options.quality > 11) {
                return usage("the quality must be a number from 0 to 11");
            }
        } else if (arg.starts_with("--")) {
            return usage("unknown option or missing value");
        } else {
            // Any other argument is a page module path, kept in command-line order.
            options.page_modules.emplace_back(arg);
        }
    }
    if (options.build_output.empty() || output.empty()) return usage("--dist and --output are required");

    auto table = quenda::assets::pack_table(options);
    if (!table) {
        std::fprintf(stderr, "quenda_asset_pack: %s\n", table.error().c_str());
        return 1;
    }
    const std::string source = quenda::assets::emit_asset_source(*table);
    std::error_code ec;
    // A failure here is ignored; it shows up as a failed open and write below.
    std::filesystem::create_directories(std::filesystem::path(output).parent_path(), ec);
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out << source;
    // Closing flushes, so the stream state checked next covers every written byte.
    out.close();
    if (!out) {
        std::fprintf(stderr, "quenda_asset_pack: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
