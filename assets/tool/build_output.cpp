/*
 * Walks the build output folder and reads each regular file whole, keyed by its path relative to
 * the folder with forward slashes and a leading slash. Directory errors travel through an error
 * code instead of exceptions, so any listing failure ends the walk and comes back as one error,
 * while an unreadable file returns its own error at once.
 */
#include "build_output.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace quenda::assets {

namespace fs = std::filesystem;

platform::Result<std::string> read_file_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return platform::make_error("cannot open " + file.string());
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return platform::make_error("cannot read " + file.string());
    return bytes;
}

platform::Result<std::vector<SourceFile>> collect_build_output(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        return platform::make_error("the build output folder " + folder.string() + " does not exist");
    }
    std::vector<SourceFile> files;
    fs::recursive_directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const fs::path relative = fs::relative(it->path(), folder, ec);
        if (ec) break;
        auto content = read_file_bytes(it->path());
        if (!content) return platform::make_error(content.error());
        // For dist/assets/app.js under the folder dist the key is "/assets/app.js" on any
        // platform.
        files.push_back(SourceFile{"/" + relative.generic_string(), std::move(*content)});
    }
    if (ec) return platform::make_error("cannot list " + folder.string() + ": " + ec.message());
    if (files.empty()) return platform::make_error("the build output folder " + folder.string() + " is empty");
    // Sorting by byte order makes the result independent of the order the directory listing
    // yields.
    std::sort(files.begin(), files.end(),
              [](const SourceFile& a, const SourceFile& b) { return a.key < b.key; });
    return files;
}

}  // namespace quenda::assets
