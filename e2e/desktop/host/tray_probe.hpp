#pragma once
// What a panel's user does with the program's trays, for desktop tests on the GTK backend: the
// tray menus as GTK shows them, a pick of one of their items, the About box (tray_probe.cpp
// lists the commands). A test program whose command handler is its own answers them as
// commands; one that runs the program's own host adds them as the plug-in "e2e-tray".

#include <string>
#include <vector>

#include "platform/call.hpp"
#include "platform/plugin.hpp"

namespace e2e {

// Answers the probe command `command` ("tray_items", ...); false when it is none of them.
bool answer_tray_probe(const std::string& command, platform::Call& call);

platform::PluginPtr tray_probe_plugin();
// The plug-in's operations as grants name them ("e2e-tray:tray_items", ...).
std::vector<std::string> tray_probe_operations();

}  // namespace e2e
