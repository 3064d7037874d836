#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "hand_off.hpp"

namespace plugins::single_instance {

namespace fs = std::filesystem;

platform::Result<fs::path> instance_directory(const std::string& identifier) {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime && fs::path(runtime).is_absolute())
        return fs::path(runtime);

    // Without a runtime directory, a directory of this user's own under /tmp. One that exists
    // must be a real directory of this user that nobody else may enter: anyone can create
    // names under /tmp.
    uid_t uid = ::geteuid();
    fs::path directory = "/tmp/" + identifier + "-" + std::to_string(uid);
    if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST)
        return platform::make_error("cannot create " + directory.string() + ": " + std::strerror(errno));
    struct stat info {};
    if (::lstat(directory.c_str(), &info) != 0)
        return platform::make_error("cannot inspect " + directory.string() + ": " + std::strerror(errno));
    if (!S_ISDIR(info.st_mode) || info.st_uid != uid || (info.st_mode & 0077) != 0)
        return platform::make_error(directory.string() + " is not a private directory of this user");
    return directory;
}

}  // namespace plugins::single_instance
