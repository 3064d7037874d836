/*
 * Turns a label that comes from a page into exactly one directory under the application data
 * directory. It refuses any name that could point somewhere else, then creates the directory and
 * writes its path to standard output.
 */
#include "webapp_windows/account_directory.hpp"

#include "base/diagnostics.hpp"
#include "platform/paths.hpp"
#include "platform/utf8.hpp"

namespace quenda {

namespace fs = std::filesystem;

bool is_plain_directory_name(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The explicit length of 3 makes the NUL byte one of the searched characters; without it the
    // literal would end at that byte.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

platform::Result<fs::path> prepare_account_directory(const platform::AppHandle& app, const std::string& account_label,
                                                     const std::string& webapp_label) {
    const std::string& name = account_label.empty() ? webapp_label : account_label;
    // The name comes from the page: it must name one directory right under the data directory
    // and nothing elsewhere.
    if (!is_plain_directory_name(name)) return platform::make_error("not one plain directory name: \"" + name + "\"");
    auto data = platform::app_data_directory(app);
    if (!data) return platform::make_error("the application data directory is unknown: " + data.error());
    fs::path directory = *data / name;
    std::error_code error;
    // create_directories reports no error when the directory already exists, so webapps that share
    // an account label share the same directory.
    fs::create_directories(directory, error);
    if (error) return platform::make_error("cannot create " + directory.string() + ": " + error.message());
    print_line("data_directory: " + platform::to_utf8_lossy(directory.string()));
    return directory;
}

}  // namespace quenda
