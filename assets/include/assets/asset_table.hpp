#pragma once
// The interface's build output carried inside the program, and the page modules of the plug-ins
// that the platform attaches to every page of the own origin.

#include <memory>
#include <string>
#include <vector>

#include "platform/assets.hpp"

namespace quenda {

// The asset table generated from ui/dist at build time: every file of the build output, brotli
// compressed, found through a perfect hash. Constant; every call returns the same table.
std::shared_ptr<const platform::AssetTable> embedded_asset_table();

// The page modules of the thirteen plug-ins, in this order: autostart, clipboard, dialog, fs,
// global-shortcut, http, notification, os, process, shell, store, updater, window-state. Each
// does nothing unless the global bridge object `window.__QUENDA__` is present.
std::vector<std::string> plugin_page_modules();

}  // namespace quenda
