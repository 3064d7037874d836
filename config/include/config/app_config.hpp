#pragma once
// The application configuration and the capability grants that the build fixes and the program
// carries. platform::build_app_context() puts them together with the asset table; tests read
// the parts on their own.

#include <memory>
#include <string_view>

#include "platform/context.hpp"
#include "platform/grants.hpp"

namespace quenda {

// Identity, window "main", package information, bundle icons and updater settings.
platform::Result<platform::AppConfig> app_config();

// The resolved capability grants with the HTTP command scopes and the file scope.
std::shared_ptr<const platform::GrantTable> grant_table();

// The product logo, decoded at build time: 128 x 128 RGBA.
platform::WindowIcon default_window_icon();

}  // namespace quenda
