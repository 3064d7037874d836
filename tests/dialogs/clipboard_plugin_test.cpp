// The clipboard plug-in on the in-memory clipboard: what each write leaves for each read, the
// images' wire form, refused arguments and callers.

#include <gtest/gtest.h>

#include "dialog_app.hpp"
#include "test_support/base64.hpp"

using namespace dialog_tests;

namespace {

class ClipboardPlugin : public ::testing::Test {
protected:
    Json read_text() { return app.value("clipboard:read_text", Json::object()); }
    Json read_image() { return app.value("clipboard:read_image", Json::object()); }

    DialogApp app;
};

Json image(std::uint32_t width, std::uint32_t height, const std::string& rgba) {
    return {{"width", width}, {"height", height}, {"rgba", test_support::encode_base64(rgba)}};
}

TEST_F(ClipboardPlugin, EachWriteReplacesWhatTheReadsFind) {
    EXPECT_EQ(read_text(), nullptr) << "an empty clipboard holds no text";
    const std::string link = "https://example.com/path?q=搜索&x=\"1\"";
    EXPECT_EQ(app.value("clipboard:write_text", {{"text", link}}), nullptr);
    EXPECT_EQ(read_text(), link);
    EXPECT_EQ(read_image(), nullptr);

    // HTML: plain-text readers get the alternative text, or nothing without one.
    app.value("clipboard:write_html", {{"html", "<b>Quenda</b>"}, {"altText", "Quenda"}});
    EXPECT_EQ(read_text(), "Quenda");
    app.value("clipboard:write_html", {{"html", "<b>Quenda</b>"}, {"altText", nullptr}});
    EXPECT_EQ(read_text(), nullptr);

    const Json picture = image(2, 1, std::string("\xff\x00\x00\xff\x00\x80\x00\x7f", 8));
    app.value("clipboard:write_image", {{"image", picture}});
    EXPECT_EQ(read_image(), picture);
    EXPECT_EQ(read_text(), nullptr);

    app.value("clipboard:write_text", {{"text", ""}});
    EXPECT_EQ(read_text(), "") << "empty text is text";
    EXPECT_EQ(app.value("clipboard:clear", Json::object()), nullptr);
    EXPECT_EQ(read_text(), nullptr);
    EXPECT_EQ(read_image(), nullptr);
}

TEST_F(ClipboardPlugin, BadArgumentsAreRefusedAndLeaveTheClipboardAlone) {
    app.value("clipboard:write_text", {{"text", "kept"}});
    struct Case {
        std::string command;
        Json args;
        std::string rejection;
    } cases[] = {
        {"clipboard:write_text", Json::object(),
         "invalid args `text` for command `clipboard:write_text`: command clipboard:write_text missing required key text"},
        {"clipboard:write_text", {{"text", 42}},
         "invalid args `text` for command `clipboard:write_text`: invalid type: integer `42`, expected a string"},
        {"clipboard:write_html", {{"html", "<i>x</i>"}, {"altText", 1}},
         "invalid args `altText` for command `clipboard:write_html`: invalid type: integer `1`, expected a string"},
        {"clipboard:write_image", {{"image", image(2, 2, "0123")}},
         "invalid args `image` for command `clipboard:write_image`: invalid image: 2 x 2 pixels take 16 bytes of rgba, not 4"},
        {"clipboard:write_image", {{"image", image(0, 1, "")}},
         "invalid args `image` for command `clipboard:write_image`: invalid image: width and height must be whole numbers from 1 to 16384"},
        {"clipboard:write_image", {{"image", {{"width", 1}, {"height", 1}, {"rgba", "not base64!"}}}},
         "invalid args `image` for command `clipboard:write_image`: invalid image: rgba is not Base64 text"},
        {"clipboard:write_image", {{"image", {{"width", 16384}, {"height", 16384}, {"rgba", ""}}}},
         "invalid args `image` for command `clipboard:write_image`: invalid image: more than 67108864 pixels"},
    };
    for (const auto& c : cases) EXPECT_EQ(app.rejection(c.command, c.args), c.rejection) << c.command << " " << c.args.dump();
    EXPECT_EQ(read_text(), "kept");
}

TEST_F(ClipboardPlugin, RemotePagesCanNeitherReadNorWriteIt) {
    app.add_remote_page("site");
    app.value("clipboard:write_text", {{"text", "private"}});
    for (const char* command : {"clipboard:read_text", "clipboard:write_text", "clipboard:clear"}) {
        auto answer = app.call(command, {{"text", "from the site"}}, "site");
        EXPECT_FALSE(answer.answer.resolved) << command;
    }
    EXPECT_EQ(read_text(), "private");
}

}  // namespace
