#pragma once
// The icon of a notification. Notification services show local files and theme icons only,
// so a web address is downloaded first into a private folder. A remote page's icon is an
// address relative to the page, as on the web; whatever else it names (a local path, a file
// or data URL, a theme icon) is dropped, so no site can make the desktop read local files.

#include <filesystem>
#include <mutex>
#include <string>

#include "platform/call.hpp"
#include "platform/result.hpp"

namespace plugins::notification {

struct IconSource {
    enum class Kind { none, file, theme_name, web };
    Kind kind = Kind::none;
    std::string value;  // the path, the theme icon's name, or the absolute http(s) address
};

// What the icon text of a call may show. Own pages: an absolute path or file URL, an http(s)
// address, or a theme icon name. Remote pages: http(s) addresses (relative to the page) only.
IconSource choose_icon(const std::string& icon, const platform::CallSource& source);

// Downloaded icons, in a folder only this user can read, removed when this ends.
class IconFolder {
public:
    IconFolder() = default;
    ~IconFolder();
    IconFolder(const IconFolder&) = delete;
    IconFolder& operator=(const IconFolder&) = delete;

    // Downloads an http(s) image (at most 1 MiB, 5 seconds) into a file of its own.
    platform::Result<std::filesystem::path> download(const std::string& url);
    // Removes a downloaded file once its notification is gone.
    void discard(const std::filesystem::path& file);

private:
    platform::Result<std::filesystem::path> folder();

    std::mutex mutex_;
    std::filesystem::path folder_;
    unsigned long next_ = 1;
};

// The app_icon text of a Notify call for an icon file or theme name.
std::string icon_for_service(const IconSource::Kind kind, const std::string& value);

}  // namespace plugins::notification
