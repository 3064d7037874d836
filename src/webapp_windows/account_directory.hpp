#pragma once
// The browsing data directory of a webapp window with multi-account on: one directory per
// account label under the application data directory, shared by every webapp with that label.

#include <filesystem>
#include <string>

#include "platform/app.hpp"
#include "platform/result.hpp"

namespace quenda {

// True when `name` is exactly one plain directory name: not empty, not "." or "..", and
// without a path separator ("/" or "\") or NUL.
bool is_plain_directory_name(const std::string& name);

// The directory for `account_label` (or `webapp_label` when that is empty), created with its
// missing parents; "data_directory: <path>" is written to standard output.
platform::Result<std::filesystem::path> prepare_account_directory(const platform::AppHandle& app,
                                                                  const std::string& account_label,
                                                                  const std::string& webapp_label);

}  // namespace quenda
