/*
 * Reads and writes a store's file. Loading first clears temporaries left by killed saves, then
 * reads the file and parses it as a JSON object. Anything unreadable is renamed aside under a
 * timestamped name. If that rename fails, the result carries a save refusal so the damaged file is
 * not overwritten. Saving goes through an atomic write whose temporary name carries the process id
 * and a counter, the shape remove_left_temporaries looks for.
 */
#include "store_file.hpp"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>

#include "platform/atomic_write.hpp"
#include "platform/utf8.hpp"
#include "shared/saved_file_status.hpp"

namespace plugins::store {

namespace fs = std::filesystem;
using platform::Json;

namespace {

std::string shown(const fs::path& path) { return platform::to_well_formed_utf8(path.string()); }

// Compact UTC form without the separators a file name may not allow; its 16 characters fit the
// buffer of 32.
std::string utc_stamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// "<file>.corrupt-<stamp>", or with "-2", "-3", ... when that name is taken.
fs::path aside_name(const fs::path& file) {
    std::string base = file.string() + ".corrupt-" + utc_stamp();
    fs::path candidate = base;
    std::error_code error;
    // symlink_status does not follow links, so a dangling link at a candidate name counts as
    // taken.
    for (int n = 2; fs::exists(fs::symlink_status(candidate, error)); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

LoadedStore move_aside(const fs::path& file, const std::string& reason) {
    LoadedStore loaded;
    fs::path aside = aside_name(file);
    std::error_code error;
    fs::rename(file, aside, error);
    if (error) {
        std::cerr << "store: " << shown(file) << " could not be read (" << reason
                  << ") and could not be moved aside (" << error.message() << "); it will not be overwritten\n";
        loaded.save_refusal = "the store file " + shown(file) + " could not be read (" + reason +
                              ") and is kept as it is; saving would overwrite it";
        return loaded;
    }
    std::cerr << "store: " << shown(file) << " could not be read (" << reason << "); moved aside to "
              << shown(aside) << "\n";
    return loaded;
}

std::string errno_text(int number) { return std::strerror(number); }

std::string temporary_prefix(const fs::path& file) { return file.filename().string() + ".tmp-"; }

// A temporary of a save is renamed over the file or removed by the process that made it, unless
// that process was killed in between. Only those of processes that no longer exist are removed:
// a live process (another instance, a process of another user) may still be saving.
void remove_left_temporaries(const fs::path& file) {
    const std::string prefix = temporary_prefix(file);
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(file.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix)) continue;
        const std::string rest = name.substr(prefix.size());
        const auto dash = rest.find('-');
        // Example: with prefix "data.json.tmp-", the name "data.json.tmp-4321-7" gives rest
        // "4321-7" with its dash and first non-digit both at 4, so it passes. "data.json.tmp--7"
        // (dash at 0) and "data.json.tmp-x-7" (non-digit before the dash) are skipped.
        if (dash == 0 || dash == std::string::npos || rest.find_first_not_of("0123456789") != dash) continue;
        errno = 0;
        const long long pid = std::strtoll(rest.c_str(), nullptr, 10);
        if (errno != 0 || pid <= 0 || pid > std::numeric_limits<pid_t>::max() || pid == ::getpid()) continue;
        // Signal 0 only probes. Success or EPERM means a process with that id exists, so only
        // ESRCH lets the file go.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code ignored;
        fs::remove(entry.path(), ignored);
    }
}

}  // namespace

LoadedStore load_store_file(const fs::path& file) {
    std::error_code error;
    remove_left_temporaries(file);
    auto status = fs::status(file, error);
    // Tested first so a missing file is an empty store, not one moved aside.
    if (status.type() == fs::file_type::not_found) return {};
    if (error) return move_aside(file, error.message());
    if (!fs::is_regular_file(status)) return move_aside(file, "not a regular file");

    std::ifstream in(file, std::ios::binary);
    if (!in) return move_aside(file, errno_text(errno));
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) return move_aside(file, "read error");

    auto entries = platform::parse_json_text(text.str());
    if (!entries) return move_aside(file, entries.error());
    // Valid JSON that is not an object, such as an array or a number, is moved aside too, since
    // the store needs keys.
    if (!entries->is_object()) return move_aside(file, "not a JSON object");
    LoadedStore loaded;
    loaded.entries = std::move(*entries);
    return loaded;
}

platform::Status save_store_file(const fs::path& file, const std::string& text) {
    // Shared by all stores in this process. Example: pid 4321 on its third save here gives
    // "data.json.tmp-4321-2", so overlapping saves never share a temporary.
    static std::atomic<unsigned> counter{0};
    platform::AtomicWrite how;
    how.temporary_name = temporary_prefix(file) + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    how.create_folder = true;
    how.sync_folder = true;
    return shared::saved_file_status(file, platform::write_file_atomically(file, text, how));
}

}  // namespace plugins::store
