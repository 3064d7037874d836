/*
 * Turns a page's icon text into something a notification service can show, and keeps the icons it
 * had to download. choose_icon sorts the text by caller kind into a file path, a theme name or a
 * web address. IconFolder::download fetches a web address with libcurl into a temporary folder
 * that is made on first use and readable only by this user. icon_for_service then turns a file
 * path or theme name into the Notify argument. IconFolder's mutex guards the folder path and the
 * file counter, and its destructor removes the whole folder.
 */
#include "notification_icon.hpp"

#include <curl/curl.h>
#include <glib.h>

#include <fstream>

#include "platform/url.hpp"

namespace plugins::notification {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t max_icon_bytes = 1024 * 1024;
constexpr long icon_timeout_ms = 5000;

bool is_web_scheme(const std::string& scheme) { return scheme == "http" || scheme == "https"; }

// A theme icon name: letters, digits and "-", "_", "." only, so it never reads as a path.
bool is_theme_name(const std::string& text) {
    // Over 200 bytes is refused. The leading-dot test also rules out "." and "..", and since the
    // loop lets no slash through, the text can never name a path.
    if (text.empty() || text.size() > 200 || text[0] == '.') return false;
    for (unsigned char c : text)
        if (!g_ascii_isalnum(c) && c != '-' && c != '_' && c != '.') return false;
    return true;
}

struct Download {
    std::string bytes;
    bool too_big = false;
};

// This is libcurl's write callback, which gets size*count bytes per call. Returning fewer bytes
// than that makes curl_easy_perform fail, and that is how a body over max_icon_bytes is cut short.
// For example, with 1,048,000 bytes already kept, a 1,000-byte chunk would pass 1,048,576, so the
// transfer stops.
size_t keep_bytes(char* data, size_t size, size_t count, void* user) {
    auto* download = static_cast<Download*>(user);
    size_t length = size * count;
    if (download->bytes.size() + length > max_icon_bytes) {
        download->too_big = true;
        return 0;  // stops the transfer
    }
    download->bytes.append(data, length);
    return length;
}

// Downloads start on several pool threads, and curl_global_init must not run alongside other
// libcurl setup, so it runs exactly once.
void initialize_curl_once() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

IconSource choose_icon(const std::string& icon, const platform::CallSource& source) {
    if (icon.empty()) return {};
    // Relative text is resolved against the page's address. Anything that is not http(s) after
    // that gives no icon, so a site cannot name a local file or a theme icon.
    if (source.kind == platform::CallerKind::remote_page) {
        auto url = platform::Url::parse(icon, source.page_url);
        if (url && is_web_scheme(url->scheme())) return {IconSource::Kind::web, url->href()};
        return {};
    }
    if (icon.front() == '/') return {IconSource::Kind::file, icon};
    if (auto url = platform::Url::parse(icon)) {
        if (is_web_scheme(url->scheme())) return {IconSource::Kind::web, url->href()};
        if (url->scheme() == "file") {
            // g_filename_from_uri returns nullptr for a URI it cannot convert. Otherwise its path
            // lives in memory that must be freed with g_free, so it is copied into the IconSource
            // first.
            gchar* path = g_filename_from_uri(url->href().c_str(), nullptr, nullptr);
            if (!path) return {};
            IconSource file{IconSource::Kind::file, path};
            g_free(path);
            return file;
        }
        return {};
    }
    if (is_theme_name(icon)) return {IconSource::Kind::theme_name, icon};
    return {};
}

std::string icon_for_service(const IconSource::Kind kind, const std::string& value) {
    if (kind == IconSource::Kind::theme_name) return value;
    if (kind != IconSource::Kind::file) return {};
    gchar* uri = g_filename_to_uri(value.c_str(), nullptr, nullptr);
    if (!uri) return {};
    std::string text(uri);
    g_free(uri);
    return text;
}

IconFolder::~IconFolder() {
    if (folder_.empty()) return;
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

platform::Result<fs::path> IconFolder::folder() {
    std::lock_guard lock(mutex_);
    if (!folder_.empty()) return folder_;
    std::string pattern = (fs::path(g_get_tmp_dir()) / "quenda-notification-icons-XXXXXX").string();
    // g_mkdtemp_full replaces the X's in pattern in place, which is why pattern holds the real
    // folder name afterwards.
    if (!g_mkdtemp_full(pattern.data(), 0700)) return platform::make_error("cannot make a folder for notification icons");
    folder_ = pattern;
    return folder_;
}

platform::Result<fs::path> IconFolder::download(const std::string& url) {
    initialize_curl_once();
    CURL* curl = curl_easy_init();
    if (!curl) return platform::make_error("cannot start a download");
    Download download;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Both the first request and every redirect are limited to http(s), so a redirect cannot lead
    // the download to another scheme.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, icon_timeout_ms);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, keep_bytes);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &download);
    CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // The content-type string belongs to the handle, so it is copied into type before
    // curl_easy_cleanup frees it.
    char* type_text = nullptr;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type_text);
    std::string type = type_text ? type_text : "";
    curl_easy_cleanup(curl);
    // This is checked before code because an oversized body also ends in a curl error, and the
    // size is the clearer reason to report.
    if (download.too_big) return platform::make_error("the icon is larger than 1 MiB");
    if (code != CURLE_OK) return platform::make_error(std::string("the icon could not be downloaded: ") + curl_easy_strerror(code));
    if (status != 200) return platform::make_error("the icon could not be downloaded: status " + std::to_string(status));
    // A page (an error page, a sign-in page) is no picture; the service gets only images.
    if (g_ascii_strncasecmp(type.c_str(), "image/", 6) != 0)
        return platform::make_error("the icon address gave " + (type.empty() ? std::string("no content type") : type) +
                                    ", not an image");

    auto directory = folder();
    if (!directory) return platform::make_error(directory.error());
    fs::path file;
    {
        // folder() takes mutex_ itself, so the counter gets its own short lock here. Each download
        // therefore gets a distinct file name.
        std::lock_guard lock(mutex_);
        file = *directory / ("icon-" + std::to_string(next_++));
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(download.bytes.data(), static_cast<std::streamsize>(download.bytes.size()));
    if (!out) return platform::make_error("the icon could not be saved");
    return file;
}

void IconFolder::discard(const fs::path& file) {
    std::error_code ignored;
    fs::remove(file, ignored);
}

}  // namespace plugins::notification
