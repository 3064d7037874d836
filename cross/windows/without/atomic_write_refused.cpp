// Files are replaced with POSIX calls (mkostemp, fsync, rename over the old file): in this build,
// where nothing writes files, a replacement is refused.

#include "platform/atomic_write.hpp"

#include <system_error>

namespace platform {

std::optional<WriteFailure> write_file_atomically(const std::filesystem::path&, std::string_view, const AtomicWrite&) {
    return WriteFailure{WriteFailure::Step::create_temporary, std::make_error_code(std::errc::function_not_supported), {}};
}

}  // namespace platform
