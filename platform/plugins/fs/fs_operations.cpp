/*
 * Implements the file-system plug-in's operations, each a function from a call to a JSON answer or
 * an error text, and find_operation maps operation names to them. Every operation first reads the
 * options object, then resolves each path argument through read_scoped_path. Disk work uses the
 * scope-checked path, with links followed; the symbolic-link checks and lstat use the lexical
 * path, where links are kept. Failures become texts of the form "failed to <what> <path>:
 * <reason>", and TRY_ASSIGN returns such an error early.
 */
#include "fs_operations.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "fs_paths.hpp"
#include "platform/base64.hpp"
#include "platform/utf8.hpp"
#include "shared/call_values.hpp"

namespace plugins::files {

namespace fs = std::filesystem;
using platform::Json;
using platform::Result;

namespace {

// Turns the variant from read_options into a Result so it fits TRY_ASSIGN; an absent or null
// options argument gives an empty object.
Result<Json> options_of(const platform::Call& call) {
    auto options = values::read_options(call);
    if (auto* error = std::get_if<platform::ArgError>(&options)) return platform::make_error(error->text());
    return std::get<Json>(options);
}

// A present option that is not a boolean, such as "recursive": 1, counts as absent and gives the
// fallback rather than an error.
bool flag(const Json& options, const char* name, bool fallback) {
    auto found = options.find(name);
    return found != options.end() && found->is_boolean() ? found->get<bool>() : fallback;
}

// For example, what "read", shown "/data/a.txt" and reason "it is a directory" give "failed to
// read /data/a.txt: it is a directory".
platform::Error failure(const std::string& what, const ScopedPath& path, const std::string& reason) {
    return platform::make_error("failed to " + what + " " + path.shown + ": " + reason);
}
platform::Error failure(const std::string& what, const ScopedPath& path, const std::error_code& error) {
    return failure(what, path, error.message());
}

// Whether the last part of the path is a symbolic link: removing or renaming through it would
// act on the link's target, not on the link the page named.
bool names_a_link(const ScopedPath& path) {
    // If symlink_status fails, for instance on a missing path, the type it gives is not symlink,
    // so the operation goes on and reports its own error.
    std::error_code ignored;
    return fs::symlink_status(path.lexical, ignored).type() == fs::file_type::symlink;
}

// Declares `name` from the expression and returns its error text at once when it tests false; the
// macro is undefined again before the end of the anonymous namespace.
#define TRY_ASSIGN(name, expression)                         \
    auto name = (expression);                                \
    if (!name) return platform::make_error(name.error())

Result<Json> exists(const platform::Call& call) {
    TRY_ASSIGN(options, options_of(call));
    TRY_ASSIGN(path, read_scoped_path(call, "path", *options, "baseDir"));
    std::error_code error;
    auto status = fs::status(path->checked, error);
    // Tested before `error` so that a missing path answers false, even if the error code was set
    // for it.
    if (status.type() == fs::file_type::not_found) return Json(false);
    if (error) return failure("check", *path, error);
    return Json(true);
}

Result<Json> make_directory(const platform::Call& call) {
    TRY_ASSIGN(options, options_of(call));
    TRY_ASSIGN(path, read_scoped_path(call, "path", *options, "baseDir"));
    std::error_code error;
    // create_directories also succeeds when the directory already exists, whereas plain mkdir
    // fails with EEXIST.
    if (flag(*options, "recursive", false)) {
        fs::create_directories(path->checked, error);
        if (error) return failure("create directory", *path, error);
    } else if (::mkdir(path->checked.c_str(), 0777) != 0) {
        // errno is read straight after mkdir, before any other call can change it.
        return failure("create directory", *path, std::strerror(errno));
    }
    return Json(nullptr);
}

Result<Json> read_directory(const platform::Call& call) {
    TRY_ASSIGN(options, options_of(call));
    TRY_ASSIGN(path, read_scoped_path(call, "path", *options, "baseDir"));
    std::error_code error;
    fs::directory_iterator it(path->checked, error);
    if (error) return failure("read directory", *path, error);
    // The map orders the answer by the byte values of the names, so "B" comes before "a".
    std::map<std::string, Json> entries;  // sorted by name
    // increment(error) ends the iteration on a failure instead of throwing, and the check after
    // the loop reports that failure.
    for (; it != fs::directory_iterator(); it.increment(error)) {
        // symlink_status describes the entry itself, so a link shows as isSymlink and not as the
        // thing it points to.
        auto type = it->symlink_status(error).type();
        std::string name = platform::to_well_formed_utf8(it->path().filename().string());
        entries[name] = Json{{"name", name},
                             {"isDirectory", type == fs::file_type::directory},
                             {"isFile", type == fs::file_type::regular},
                             {"isSymlink", type == fs::file_type::symlink}};
    }
    if (error) return failure("read directory", *path, error);
    Json list = Json::array();
    for (auto& [name, entry] : entries) list.push_back(std::move(entry));
    return list;
}

Result<std::string> read_bytes(const ScopedPath& path) {
    std::error_code error;
    // A directory is refused up front, because opening it as a stream would not give a clear
    // error; an error from is_directory is ignored and left to the open.
    if (fs::is_directory(path.checked, error)) return failure("read", path, "it is a directory");
    std::ifstream in(path.checked, std::ios::binary);
    if (!in) return failure("read", path, std::strerror(errno));
    std::stringstream bytes;
    // Copies the whole file into memory; an empty file gives an empty string.
    bytes << in.rdbuf();
    if (in.bad()) return failure("read", path, "read error");
    return bytes.str();
}

Result<Json> read_file(const platform::Call& call) {
    TRY_ASSIGN(options, options_of(call));
    TRY_ASSIGN(path, read_scoped_path(call, "path", *options, "baseDir"));
    TRY_ASSIGN(bytes, read_bytes(*path));
    // Base64 lets arbitrary bytes travel as one JSON string.
    return Json(platform::encode_base64(*bytes));
}

Result<Json> read_text_file(const platform::Call& call) {
    TRY_ASSIGN(options, options_of(call));
    TRY_ASSIGN(path, read_scoped_path(call, "path", *options, "baseDir"));
    TRY_ASSIGN(bytes, read_bytes(*path));
    std::string_view text = *bytes;
    // Only a byte-order mark at the very start is dropped; to_well_formed_utf8 handles the rest.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return Json(platform::to_well_formed_utf8(text));
}

Result<Json> write_bytes(const platform::Call& call, const Json& options, const ScopedPath& path,
                         const std::string& bytes) {
    // With options {}, create defaults to true, giving O_CREAT|O_TRUNC. {createNew: true} adds
    // O_EXCL, so an existing file fails with EEXIST. {create: false} drops O_CREAT, so a missing
    // file fails with ENOENT. append: true adds at the end instead of truncating.
    int flags = O_WRONLY | O_CLOEXEC;
    if (flag(options, "create", true) || flag(options, "createNew", false)) flags |= O_CREAT;
    if (flag(options, "createNew", false)) flags |= O_EXCL;
    flags |= flag(options, "append", false) ? O_APPEND : O_TRUNC;
    // The mode 0666 is narrowed by the process umask.
    int fd = ::open(path.checked.c_str(), flags, 0666);
    if (fd < 0) return failure("write", path, std::strerror(errno));
    std::size_t written = 0;
    // write may take fewer bytes than asked, so the loop goes on from `written`; an interrupted
    // write (EINTR) is retried.
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // errno is saved first because close may overwrite it.
            int number = errno;
            ::close(fd);
            return failure("write", path, std::strerror(number));
        }
        written += static_cast<std::size_t>(n);
    }
    // close can report a write error that was deferred, so its failure fails the operation.
    if (::close(fd) != 0) return failure("write", path, std::strerror(errno));
    return Json(nullptr);
}

Result<Json> write_file(const platform::Call& call) {
    TRY_ASSIGN(options, options_of(call));
    TRY_ASSIGN(path, read_scoped_path(call, "path", *options, "baseDir"));
    auto data = platform::read_call_arg<std::string>(call, "data");
    if (auto* error = std::get_if<platform::ArgError>(&data)) return platform::make_error(error->text());
    // Decoding happens before the file is opened, so data that is not Base64 never truncates or
    // creates the file.
    auto bytes = platform::decode_base64(std::get<std::string>(data));
    if (!bytes) return platform::make_error("data must be Base64 text");
    return write_bytes(call, *options, *path, *bytes);
}

Result<Json> write_text_file(const platform::Call& call) {
    TRY_ASSIGN(options, options_of(call));
    TRY_ASSIGN(path, read_scoped_path(call, "path", *options, "baseDir"));
    auto contents = platform::read_call_arg<std::string>(call, "contents");
    if (auto* error = std::get_if<platform::ArgError>(&contents)) return platform::make_error(error->text());
    // The text is written byte for byte, without conversion or a byte-order mark.
    return write_bytes(call, *options, *path, std::get<std::string>(contents));
}

Result<Json> remove(const platform::Call& call) {
    TRY_ASSIGN(options, options_of(call));
    TRY_ASSIGN(path, read_scoped_path(call, "path", *options, "baseDir"));
    // remove works on the checked path, where links are followed, so a link named last would
    // remove its target instead of the link.
    if (names_a_link(*path)) return platform::make_error("forbidden path: " + path->shown + " is a symbolic link");
    std::error_code error;
    if (flag(*options, "recursive", false)) {
        // remove_all on a missing path reports no error, so existence is tested here to give one.
        if (!fs::exists(path->checked, error)) return failure("remove", *path, "no such file or directory");
        fs::remove_all(path->checked, error);
    } else if (!fs::remove(path->checked, error) && !error) {
        return failure("remove", *path, "no such file or directory");
    }
    if (error) return failure("remove", *path, error);
    return Json(nullptr);
}

Result<Json> rename(const platform::Call& call) {
    TRY_ASSIGN(options, options_of(call));
    TRY_ASSIGN(from, read_scoped_path(call, "oldPath", *options, "oldPathBaseDir"));
    TRY_ASSIGN(to, read_scoped_path(call, "newPath", *options, "newPathBaseDir"));
    // Both ends are refused if they are links, for the same reason as in remove.
    for (const auto* path : {&*from, &*to})
        if (names_a_link(*path)) return platform::make_error("forbidden path: " + path->shown + " is a symbolic link");
    // POSIX rename replaces an existing target file and fails across file systems.
    if (::rename(from->checked.c_str(), to->checked.c_str()) != 0)
        return failure("rename", *from, std::string(std::strerror(errno)) + " (to " + to->shown + ")");
    return Json(nullptr);
}

Result<Json> copy_file(const platform::Call& call) {
    TRY_ASSIGN(options, options_of(call));
    TRY_ASSIGN(from, read_scoped_path(call, "fromPath", *options, "fromPathBaseDir"));
    TRY_ASSIGN(to, read_scoped_path(call, "toPath", *options, "toPathBaseDir"));
    std::error_code error;
    // overwrite_existing replaces a file already at toPath; the error text names both paths.
    fs::copy_file(from->checked, to->checked, fs::copy_options::overwrite_existing, error);
    if (error) return failure("copy", *from, error.message() + " (to " + to->shown + ")");
    return Json(nullptr);
}

Json milliseconds(const struct timespec& time) {
    // Seconds are widened to 64 bits before multiplying; sub-millisecond parts are cut off, e.g. 2
    // s and 999999999 ns give 2999.
    return static_cast<std::int64_t>(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
}

Result<Json> stat_path(const platform::Call& call, bool follow) {
    TRY_ASSIGN(options, options_of(call));
    TRY_ASSIGN(path, read_scoped_path(call, "path", *options, "baseDir"));
    struct stat info {};
    // stat reads the checked path, where links are already followed, so isSymlink is only ever
    // true for lstat on the lexical path.
    int result = follow ? ::stat(path->checked.c_str(), &info) : ::lstat(path->lexical.c_str(), &info);
    if (result != 0) return failure("stat", *path, std::strerror(errno));
    // readonly is true only when no owner, group or other write bit is set. mode keeps the
    // permission bits plus setuid, setgid and sticky, e.g. 0100644 gives 0644 (420 in JSON).
    return Json{{"isFile", S_ISREG(info.st_mode)},
                {"isDirectory", S_ISDIR(info.st_mode)},
                {"isSymlink", S_ISLNK(info.st_mode)},
                {"size", static_cast<std::uint64_t>(info.st_size)},
                {"mtime", milliseconds(info.st_mtim)},
                {"atime", milliseconds(info.st_atim)},
                {"readonly", (info.st_mode & 0222) == 0},
                {"mode", info.st_mode & 07777}};
}

Result<Json> truncate(const platform::Call& call) {
    TRY_ASSIGN(options, options_of(call));
    TRY_ASSIGN(path, read_scoped_path(call, "path", *options, "baseDir"));
    std::uint64_t length = 0;
    // An absent or null len means 0, which empties the file.
    if (const auto* args = std::get_if<Json>(&call.payload()); args && args->contains("len") && !(*args)["len"].is_null()) {
        const Json& len = (*args)["len"];
        // Only whole numbers from 0 up pass; -1 and 1.5 are both refused.
        if (!len.is_number_integer() || (!len.is_number_unsigned() && len.get<std::int64_t>() < 0))
            return platform::make_error("len must be a length in bytes");
        length = len.get<std::uint64_t>();
    }
    std::error_code error;
    // A length past the end grows the file with zero bytes.
    fs::resize_file(path->checked, length, error);
    if (error) return failure("truncate", *path, error);
    return Json(nullptr);
}

#undef TRY_ASSIGN

}  // namespace

Operation find_operation(const std::string& name) {
    // Built once on first use; stat and lstat share stat_path and differ only in whether links are
    // followed.
    static const std::map<std::string, Operation> operations = {
        {"exists", exists},
        {"mkdir", make_directory},
        {"read_dir", read_directory},
        {"read_file", read_file},
        {"read_text_file", read_text_file},
        {"write_file", write_file},
        {"write_text_file", write_text_file},
        {"remove", remove},
        {"rename", rename},
        {"copy_file", copy_file},
        {"stat", [](const platform::Call& call) { return stat_path(call, true); }},
        {"lstat", [](const platform::Call& call) { return stat_path(call, false); }},
        {"truncate", truncate},
    };
    auto found = operations.find(name);
    // The empty function tells the plug-in that the name is not handled.
    return found == operations.end() ? Operation() : found->second;
}

bool is_unsupported_operation(const std::string& name) {
    // The plug-in checks these names before find_operation and refuses them as not supported; none
    // of them is in the operations map.
    static const char* const unsupported[] = {"create", "open", "read", "write", "seek", "fstat", "ftruncate",
                                              "read_text_file_lines", "read_text_file_lines_next", "watch",
                                              "unwatch"};
    return std::find(std::begin(unsupported), std::end(unsupported), name) != std::end(unsupported);
}

}  // namespace plugins::files
