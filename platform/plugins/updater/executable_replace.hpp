#pragma once
// Installing an update: the package is the new program executable itself. It is written to a
// temporary file in the executable's own folder, flushed to disk, given the old file's mode,
// and renamed over the old file in one step: until the rename the old program stays in place
// whole, after it the new one is, and a failure on the way leaves the old one untouched.

#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/result.hpp"

namespace plugins {

platform::Status replace_executable(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

}  // namespace plugins
