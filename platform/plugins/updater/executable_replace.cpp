/*
 * Replaces the program's file with new bytes through platform::write_file_atomically, keeping the
 * old file's permission bits. The step that failed, as write_file_atomically reports it, is turned
 * into an error text that names the target.
 */
#include "executable_replace.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/atomic_write.hpp"

namespace plugins {

namespace {

platform::Status failure(const std::filesystem::path& target, const std::string& what, int error_number) {
    return platform::make_error("could not install the update into " + target.string() + ": " + what + ": " +
                                std::strerror(error_number));
}

}  // namespace

platform::Status replace_executable(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
    struct stat old_file {};
    // The old file must exist and be a regular file, because its mode is copied to the new one;
    // anything else, such as a folder, is refused.
    if (::stat(target.c_str(), &old_file) != 0) return failure(target, "the program file cannot be read", errno);
    if (!S_ISREG(old_file.st_mode))
        return platform::make_error("could not install the update into " + target.string() + ": not a regular file");

    platform::AtomicWrite how;
    // For a target named quenda, the temporary file is ".quenda.update-XXXXXX" beside it, so the
    // rename stays on one file system.
    how.temporary_name = "." + target.filename().string() + ".update-XXXXXX";
    how.mode = old_file.st_mode & 07777;
    how.sync_folder = true;
    auto written = platform::write_file_atomically(
        target, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), how);
    // An empty result means every step succeeded.
    if (!written) return platform::Status::success();
    using Step = platform::WriteFailure::Step;
    const int error_number = written->error.value();
    switch (written->step) {
        case Step::create_folder:
        case Step::create_temporary:
            return failure(target, "cannot create a file in " + target.parent_path().string(), error_number);
        case Step::write: return failure(target, "writing the new program", error_number);
        case Step::set_mode: return failure(target, "setting the program's mode", error_number);
        case Step::flush: return failure(target, "flushing the new program to disk", error_number);
        case Step::close: return failure(target, "closing the new program", error_number);
        // A failed rename leaves the switch and gets the message after it.
        case Step::rename: break;
    }
    return failure(target, "putting the new program in place", error_number);
}

}  // namespace plugins
