#include "executable_replace.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace plugins {

namespace {

platform::Status failure(const std::filesystem::path& target, const std::string& what, int error_number) {
    return platform::make_error("could not install the update into " + target.string() + ": " + what + ": " +
                                std::strerror(error_number));
}

}  // namespace

platform::Status replace_executable(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
    struct stat old_file {};
    if (::stat(target.c_str(), &old_file) != 0) return failure(target, "the program file cannot be read", errno);
    if (!S_ISREG(old_file.st_mode))
        return platform::make_error("could not install the update into " + target.string() + ": not a regular file");

    auto folder = target.parent_path();
    std::string temp = (folder / ("." + target.filename().string() + ".update-XXXXXX")).string();
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return failure(target, "cannot create a file in " + folder.string(), errno);
    auto abandon = [&](const std::string& what, int error_number) {
        ::close(fd);
        ::unlink(temp.c_str());
        return failure(target, what, error_number);
    };

    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return abandon("writing the new program", errno);
        written += static_cast<std::size_t>(n);
    }
    if (::fchmod(fd, old_file.st_mode & 07777) != 0) return abandon("setting the program's mode", errno);
    if (::fsync(fd) != 0) return abandon("flushing the new program to disk", errno);
    if (::close(fd) != 0) {
        int error_number = errno;
        ::unlink(temp.c_str());
        return failure(target, "closing the new program", error_number);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        int error_number = errno;
        ::unlink(temp.c_str());
        return failure(target, "putting the new program in place", error_number);
    }
    // The rename itself becomes durable with the folder's entry.
    if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return platform::Status::success();
}

}  // namespace plugins
