/*
 * Defines init_remote_webview, which here answers every call with the same error status and leaves
 * its arguments unread.
 */
#include "webview/action/remote_window.hpp"

namespace quenda {

platform::Status init_remote_webview(const platform::AppHandle& app, const Webview& webview, const std::string& group,
                                     bool enable_account_multi) {
    return platform::make_error("init_remote_webview is not available yet");
}

}  // namespace quenda
