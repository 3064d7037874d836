/*
 * Writes a whole file so that readers see either the old content or the new one. The bytes go to a
 * temporary file in the same folder, which is given its mode, flushed to disk, closed and then
 * renamed over the target. A failing step is reported as a WriteFailure naming the step and the
 * system error, and the temporary is removed before returning. The folder can be created first
 * and, after the rename, flushed so that the new name survives a crash.
 */
#include "platform/atomic_write.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace fs = std::filesystem;

namespace {

std::error_code system_error(int number) { return {number, std::system_category()}; }

bool made_unique(const std::string& name) { return name.size() >= 6 && name.ends_with("XXXXXX"); }

// The temporary, open for writing, or -1 with errno set.
int create_temporary(std::string& path) {
    // A name ending in six X's is a template: mkostemp replaces them in place, so temporary then
    // holds the real name that cleanup and rename use. Otherwise O_EXCL refuses a name that
    // already exists.
    if (made_unique(path)) return ::mkostemp(path.data(), O_CLOEXEC);
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
}

bool write_all(int fd, std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        // A write interrupted by a signal before it wrote anything is retried. A short write just
        // advances and loops for the rest.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::optional<WriteFailure> write_file_atomically(const fs::path& file, std::string_view bytes, const AtomicWrite& how) {
    using Step = WriteFailure::Step;
    const fs::path folder = file.parent_path();
    if (how.create_folder) {
        std::error_code error;
        fs::create_directories(folder, error);
        if (error) return WriteFailure{Step::create_folder, error, {}};
    }

    std::string temporary = (folder / how.temporary_name).string();
    int fd = create_temporary(temporary);
    if (fd < 0) return WriteFailure{Step::create_temporary, system_error(errno), {}};
    auto fail = [&](Step step, int number, bool open) -> std::optional<WriteFailure> {
        // Once close has been attempted, the descriptor must not be closed again, so the close and
        // rename steps pass open as false.
        if (open) ::close(fd);
        ::unlink(temporary.c_str());
        return WriteFailure{step, system_error(number), temporary};
    };

    if (!write_all(fd, bytes)) return fail(Step::write, errno, true);
    if (how.mode && ::fchmod(fd, static_cast<mode_t>(*how.mode)) != 0) return fail(Step::set_mode, errno, true);
    if (::fsync(fd) != 0) return fail(Step::flush, errno, true);
    if (::close(fd) != 0) return fail(Step::close, errno, false);
    if (::rename(temporary.c_str(), file.c_str()) != 0) return fail(Step::rename, errno, false);

    // The folder flush is best effort: its failures are not reported, since the file is already in
    // place under its new name.
    if (how.sync_folder) {
        if (int folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folder_fd >= 0) {
            ::fsync(folder_fd);
            ::close(folder_fd);
        }
    }
    return std::nullopt;
}

}  // namespace platform
