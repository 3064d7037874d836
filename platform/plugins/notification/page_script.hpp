#pragma once
// The script that every web view runs at document start: it replaces the page's Notification
// interface with one that shows desktop notifications through the notification plug-in.

#include <string>

namespace plugins::notification {

const std::string& notification_page_script();

}  // namespace plugins::notification
