// Files dropped from another program onto the program's web views, in the program's own host:
// a small GTK window (host/drag_source.cpp) stands in for a file manager and is dragged with
// the pointer (xdotool) onto a web view. A web view that handles native file drops (both web
// views of a webapp window) adds what was dropped to the file scope before its page sees the
// drop; window "main" handles none, and a drag that a page starts itself adds nothing. The
// pages get their drops all the same.

#include <gtest/gtest.h>

#include <fstream>

#include "desktop_session.hpp"
#include "local_site.hpp"
#include "x11_probe.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* content = "qd-search-drop_main";
constexpr const char* toolbar = "qd-search-drop_toolbar";

// The webapp window sits at (40, 60), 360 x 500: its toolbar across the top 40 pixels, the
// content below. The drag source sits in the bottom right corner, clear of every window.
struct Point {
    int x;
    int y;
};
constexpr Point source_point{1150, 800};
constexpr Point on_content{220, 330};
constexpr Point on_toolbar{240, 80};    // the bare bar between its buttons (WebKit gives a button no drop)
constexpr Point on_main{560, 650};  // main's right part, beside the webapp window

// A page of the site that records every drop it gets: what it carried and the names of the
// files, told to the test through /report.
constexpr const char* drop_page = R"(<!doctype html><meta charset="utf-8"><title>Drop</title>
<body style="margin: 0; height: 100vh; background: #eee">
<div id="own" draggable="true" style="width: 120px; height: 80px; background: #c33">drag me</div>
<script>
document.getElementById('own').addEventListener('dragstart', (e) => {
  e.dataTransfer.setData('text/uri-list', new URLSearchParams(location.search).get('uri'));
});
document.addEventListener('dragover', (e) => e.preventDefault());
document.addEventListener('drop', (e) => {
  e.preventDefault();
  const seen = { types: Array.from(e.dataTransfer.types), uris: e.dataTransfer.getData('text/uri-list') };
  fetch('/report?drop ' + encodeURIComponent(JSON.stringify(seen)));
});
</script></body>)";

// The same record kept in an own page, for the test to read back.
constexpr const char* record_drops = R"(
window.__drops = [];
document.addEventListener('dragover', (e) => e.preventDefault(), true);
document.addEventListener('drop', (e) => {
  e.preventDefault();
  window.__drops.push({ types: Array.from(e.dataTransfer.types), uris: e.dataTransfer.getData('text/uri-list') });
}, true);
return true;)";

// An own page got exactly one drop, and it carried a URI list. (WebKit shows a page neither the
// dropped files nor file addresses in the list, so the type is what a page can tell.)
constexpr const char* got_one_drop =
    "return window.__drops.length === 1 && window.__drops[0].types.includes('text/uri-list');";

bool carries_uri_list(const Json& seen) {
    return seen.is_object() && seen["types"].is_array() &&
           std::find(seen["types"].begin(), seen["types"].end(), "text/uri-list") != seen["types"].end();
}

std::string file_uri(const fs::path& path) { return "file://" + path.string(); }

void write_text(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class FileDropTest : public ::testing::Test {
protected:
    void SetUp() override {
        site.page("/drop", drop_page);
        session = std::make_unique<DesktopSession>(DesktopSession::Options{E2E_HOST, {}, {}});
        std::string why;
        ASSERT_TRUE(session->started(&why)) << why;
        ASSERT_TRUE(session->wait_ready()) << session->error_output();

        dropped = session->home() / "Documents" / "Dropped";
        write_text(dropped / "notes.txt", "dropped notes");
        write_text(dropped / "beside.txt", "not dropped");
        write_text(dropped / "album" / "2024" / "day.txt", "deep inside");
        write_text(dropped / "other.txt", "dropped on the toolbar");
    }

    void TearDown() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        if (session) session->screenshot(screenshot_path(std::string("drop-") + info->name()));
    }

    // Whether an own page may read the file through the file-system plug-in (the file scope).
    bool admitted(const fs::path& path, const std::string& webview = "main") {
        auto read = session->run(webview, "return await window.__QUENDA__.invoke('fs:read_text_file', " +
                                              Json({{"path", path.string()}}).dump() + ");");
        if (!read.ok) {
            EXPECT_NE(read.error.find("forbidden path"), std::string::npos) << path << ": " << read.error;
        }
        return read.ok;
    }

    void open_webapp(const std::string& query) {
        Json record = {{"label", "drop"},  {"title", "Drop Site"},  {"url", site.url("/drop" + query)}, {"icon", ""},
                       {"width", 360},     {"height", 500},         {"x", 40},                          {"y", 60},
                       {"is_top", false},  {"opacity", 100},        {"useragent", ""},                  {"account_multi_label", ""}};
        auto opened = session->run("main", "return await window.__QUENDA__.invoke('init_remote_webview', " +
                                               Json({{"webview", record}, {"group", "search"}, {"enableAccountMulti", false}}).dump() +
                                               ");");
        ASSERT_TRUE(opened.ok) << opened.error;
        ASSERT_TRUE(window_shown("Drop Site"));
        ASSERT_TRUE(session->wait_until(toolbar, "return document.readyState === 'complete';"));
        // The site's page has loaded once it is asked for; give it a moment to lay out.
        for (int attempt = 0; attempt < 100 && !page_loaded(); ++attempt) std::this_thread::sleep_for(100ms);
        ASSERT_TRUE(page_loaded());
        std::this_thread::sleep_for(500ms);
    }
    bool page_loaded() const {
        for (const auto& request : site.requests())
            if (request.path.rfind("/drop", 0) == 0) return true;
        return false;
    }

    bool window_shown(const std::string& title) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (auto facts = find_window(session->display(), title); facts && facts->mapped) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    // Puts a drag source offering these URIs in the corner of the screen, above the ones before.
    void offer(const std::vector<std::string>& uris) {
        const std::string title = "Drag source " + std::to_string(++sources);
        std::string command = std::string(E2E_DRAG_SOURCE) + " '" + title + "' " + std::to_string(source_point.x - 70) +
                              " " + std::to_string(source_point.y - 45);
        for (const auto& uri : uris) command += " '" + uri + "'";
        session->run_on_display(command + " >/dev/null 2>&1 &");
        ASSERT_TRUE(window_shown(title)) << "the drag source did not appear";
        std::this_thread::sleep_for(200ms);
    }

    // Presses the primary button at `from`, moves the pointer in steps to `to` (lingering there
    // so that both sides of the drag settle) and lets go.
    void drag(Point from, Point to) {
        session->run_on_display("xdotool mousemove --sync " + std::to_string(from.x) + " " + std::to_string(from.y));
        std::this_thread::sleep_for(200ms);
        session->run_on_display("xdotool mousedown 1");
        std::this_thread::sleep_for(100ms);
        constexpr int steps = 20;
        for (int step = 1; step <= steps; ++step) {
            const int x = from.x + (to.x - from.x) * step / steps, y = from.y + (to.y - from.y) * step / steps;
            session->run_on_display("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y));
            std::this_thread::sleep_for(40ms);
        }
        for (int wiggle = 0; wiggle < 6; ++wiggle) {
            session->run_on_display("xdotool mousemove " + std::to_string(to.x + wiggle % 2 * 3) + " " + std::to_string(to.y));
            std::this_thread::sleep_for(100ms);
        }
        std::this_thread::sleep_for(300ms);
        session->run_on_display("xdotool mouseup 1");
        std::this_thread::sleep_for(500ms);
    }

    // What the site's page reported of the drop it got.
    Json site_drop() {
        auto report = site.wait_report("drop ", 10s);
        if (!report) return nullptr;
        return Json::parse(report->report.substr(5), nullptr, false);
    }

    LocalSite site;
    std::unique_ptr<DesktopSession> session;
    fs::path dropped;
    int sources = 0;
};

TEST_F(FileDropTest, FilesDroppedOnAWebappWindowAreAdmittedAndItsPagesStillGetTheDrop) {
    open_webapp("");
    const fs::path notes = dropped / "notes.txt", album = dropped / "album", deep = album / "2024" / "day.txt";
    EXPECT_FALSE(admitted(notes, toolbar));
    EXPECT_FALSE(admitted(deep, toolbar));

    // Onto the site in the content web view: a file, a folder, and a web address that names no file.
    offer({file_uri(notes), file_uri(album), "https://example.com/page.html"});
    drag(source_point, on_content);
    const Json seen = site_drop();
    ASSERT_TRUE(seen.is_object()) << "the site's page got no drop";
    EXPECT_TRUE(carries_uri_list(seen)) << seen.dump();

    EXPECT_TRUE(admitted(notes, toolbar));
    EXPECT_TRUE(admitted(notes, "main"));  // one scope for every window
    EXPECT_TRUE(admitted(deep, toolbar));  // a folder with everything below it
    EXPECT_FALSE(admitted(dropped / "beside.txt", toolbar));  // a file exactly

    // Onto the toolbar page, which takes drops the same way.
    ASSERT_TRUE(session->run(toolbar, record_drops).ok);
    const fs::path other = dropped / "other.txt";
    EXPECT_FALSE(admitted(other, toolbar));
    offer({file_uri(other)});
    drag(source_point, on_toolbar);
    EXPECT_TRUE(session->wait_until(toolbar, got_one_drop, 5s));
    EXPECT_TRUE(admitted(other, toolbar));
}

TEST_F(FileDropTest, FilesDroppedOnWindowMainAreNotAdmitted) {
    const fs::path notes = dropped / "notes.txt", album = dropped / "album";
    ASSERT_TRUE(session->run("main", record_drops).ok);
    offer({file_uri(notes), file_uri(album)});
    drag(source_point, on_main);
    // The home screen's page gets its drop; the file scope is what it was.
    EXPECT_TRUE(session->wait_until("main", got_one_drop, 5s));
    EXPECT_FALSE(admitted(notes));
    EXPECT_FALSE(admitted(album / "2024" / "day.txt"));
}

TEST_F(FileDropTest, AFileAddressThatAPageDragsItselfIsNotAdmitted) {
    const fs::path notes = dropped / "notes.txt";
    // The site's page offers a file address of its own making in a drag within the page.
    open_webapp("?uri=" + file_uri(notes));
    drag({40 + 60, 100 + 40}, on_content);
    const Json seen = site_drop();
    ASSERT_TRUE(seen.is_object()) << "the site's page got no drop";
    EXPECT_TRUE(carries_uri_list(seen)) << seen.dump();
    EXPECT_FALSE(admitted(notes, toolbar));
}

TEST_F(FileDropTest, AFileDroppedOnTheToolbarDoesNotReplaceIt) {
    open_webapp("");
    const fs::path other = dropped / "other.txt";
    // The toolbar page takes no drops of its own here: the engine would open the file in place.
    offer({file_uri(other)});
    drag(source_point, on_toolbar);
    std::this_thread::sleep_for(1s);
    auto url = session->run("main", "return await window.__QUENDA__.invoke('get_current_window_url', {label: '" +
                                        std::string(toolbar) + "'});");
    ASSERT_TRUE(url.ok) << url.error;
    EXPECT_EQ(url.value, "quenda://localhost/#/toolbar");
    EXPECT_TRUE(admitted(other, toolbar));  // the toolbar page still runs, with the bridge
}

}  // namespace
}  // namespace e2e
