#pragma once
// The updater plug-in. Pages call (all without settings of their own: endpoint, public key and
// install mode come from the updater settings of the application configuration):
//   check                        -> null when the manifest offers this version or an older one;
//                                   else { rid, currentVersion, version, date, body, rawJson }
//   download { rid, onEvent }    -> null once the package is downloaded and its signature verified
//   install { rid }              -> null once the downloaded package is in place
//   download_and_install { rid, onEvent }
// `rid` is the resource id of the update that check answered. `onEvent` is the page's progress
// channel: a non-negative integer or a text of letters, digits, "-" and "_". Progress goes to
// the calling web view as events named "updater-download-<onEvent>" with the payloads
//   { "event": "Started",  "data": { "contentLength": <bytes, or null when not announced> } }
//   { "event": "Progress", "data": { "chunkLength": <bytes> } }
//   { "event": "Finished" }
// and the chunk lengths add up to the package size.
//
// The package is the new program executable itself; installing replaces the executable
// (executable_replace.hpp). Install mode "passive" asks for no prompts, and on Linux nothing
// else needs doing: the new program runs at the next start (the page relaunches it through the
// process plug-in).

#include <filesystem>

#include "platform/plugin.hpp"

namespace plugins {

struct UpdaterOptions {
    // The executable that an update replaces; empty: the program's own executable.
    std::filesystem::path target_executable;
};

platform::PluginPtr updater_plugin(UpdaterOptions options);

// The event name of a progress channel.
std::string updater_progress_event(const std::string& channel);

}  // namespace plugins
