#pragma once
// What a plug-in that keeps a file of its own (the store, the remembered folders) tells its caller
// after an atomic write: success, or which step failed and why, naming the file as it is shown.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/atomic_write.hpp"
#include "platform/utf8.hpp"

namespace plugins::shared {

inline platform::Status saved_file_status(const std::filesystem::path& file,
                                          const std::optional<platform::WriteFailure>& failure) {
    if (!failure) return platform::Status::success();
    using Step = platform::WriteFailure::Step;
    const auto shown = [](const std::filesystem::path& path) { return platform::to_well_formed_utf8(path.string()); };
    const std::string reason = failure->error.message();
    if (failure->step == Step::create_folder) return platform::make_error("cannot create " + shown(file.parent_path()) + ": " + reason);
    if (failure->step == Step::create_temporary) return platform::make_error("cannot save " + shown(file) + ": " + reason);
    return platform::make_error("cannot save " + shown(file) + ": " + platform::step_name(failure->step) + ": " + reason);
}

}  // namespace plugins::shared
