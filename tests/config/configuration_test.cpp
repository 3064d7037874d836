// The application configuration as the program carries it: identity, window "main", package
// information, bundle icons, updater settings and the default window icon.

#include <gtest/gtest.h>

#include "config/app_config.hpp"
#include "platform/url.hpp"
#include "test_support/base64.hpp"

namespace {

// When the configuration cannot be built, this records a failure and returns an empty
// configuration. Each test still runs and its expectations fail, instead of the test dereferencing
// an error.
platform::AppConfig config() {
    auto built = quenda::app_config();
    if (!built) {
        ADD_FAILURE() << built.error();
        return {};
    }
    return *built;
}

}  // namespace

TEST(Configuration, IdentityAndPackage) {
    auto c = config();
    EXPECT_EQ(c.product_name, "Quenda");
    EXPECT_EQ(c.version, "1.4.8");
    // Reverse-domain, ending in ".app": it names the per-user directories.
    EXPECT_TRUE(c.identifier.ends_with(".app")) << c.identifier;
    // At least two dots, as in a.b.app. With the next line, the identifier may hold only lowercase
    // letters, digits, dots and hyphens.
    EXPECT_GE(std::count(c.identifier.begin(), c.identifier.end(), '.'), 2) << c.identifier;
    EXPECT_EQ(c.identifier.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789.-"), std::string::npos);

    EXPECT_EQ(c.package.name, "Quenda");
    EXPECT_EQ(c.package.description, "Quenda");
    EXPECT_EQ(c.package.package_name, "quenda");
    EXPECT_FALSE(c.package.authors.empty());
    EXPECT_EQ(c.package.version.major, 1u);
    EXPECT_EQ(c.package.version.minor, 4u);
    EXPECT_EQ(c.package.version.patch, 8u);
    EXPECT_TRUE(c.package.version.pre_release.empty());
}

TEST(Configuration, VersionDecidesWhichManifestsOfferAnUpdate) {
    auto current = config().package.version;
    struct Case {
        const char* manifest;
        bool newer;
    };
    for (auto [manifest, newer] : {Case{"1.4.8", false}, Case{"1.4.7", false}, Case{"0.9.99", false},
                                   Case{"1.4.9", true}, Case{"1.5.0", true}, Case{"2.0.0-beta.1", true},
                                   Case{"1.4.8-rc.1", false}}) {
        auto announced = platform::parse_semantic_version(manifest);
        ASSERT_TRUE(announced) << manifest;
        // Greater than zero means the manifest offers an update. 1.4.8-rc.1 is a pre-release of
        // the current version and ranks below it, while 2.0.0-beta.1 still wins on its major
        // number.
        EXPECT_EQ(platform::compare_semantic_versions(*announced, current) > 0, newer) << manifest;
    }
}

TEST(Configuration, MainWindowIsTheOnlyConfiguredWindow) {
    auto c = config();
    ASSERT_EQ(c.windows.size(), 1u);
    const auto& w = c.windows.front();
    EXPECT_EQ(w.label, "main");
    EXPECT_EQ(w.title, "Quenda");
    // The page is optional; comparing against an engaged optional checks both that one is set and
    // what it holds.
    EXPECT_EQ(w.page, std::optional<std::string>("index.html"));
    EXPECT_EQ(w.inner_size.width, 626);
    EXPECT_EQ(w.inner_size.height, 720);
    ASSERT_TRUE(w.min_inner_size);
    EXPECT_EQ(w.min_inner_size->width, 242);
    EXPECT_EQ(w.min_inner_size->height, 200);
    // No maximum size, position or centring is configured, so these optionals stay empty.
    EXPECT_FALSE(w.max_inner_size);
    EXPECT_FALSE(w.position);
    EXPECT_FALSE(w.center);

    struct Flag {
        const char* name;
        bool value;
        bool expected;
    };
    // Each flag carries its own name, so a failing expectation says which window setting differs.
    for (auto [name, value, expected] : {
             Flag{"resizable", w.resizable, true},
             Flag{"maximizable", w.maximizable, true},
             Flag{"minimizable", w.minimizable, true},
             Flag{"closable", w.closable, true},
             Flag{"fullscreen", w.fullscreen, false},
             Flag{"maximized", w.maximized, false},
             Flag{"focused", w.focused, true},
             Flag{"visible", w.visible, true},
             Flag{"transparent", w.transparent, true},
             Flag{"decorations", w.decorations, true},
             Flag{"shadow", w.shadow, true},
             Flag{"always_on_top", w.always_on_top, false},
             Flag{"always_on_bottom", w.always_on_bottom, false},
             Flag{"visible_on_all_workspaces", w.visible_on_all_workspaces, false},
             Flag{"content_protected", w.content_protected, false},
             Flag{"skip_taskbar", w.skip_taskbar, false},
             Flag{"file_drop", w.file_drop, false},
             Flag{"zoom_hotkeys", w.zoom_hotkeys, false},
         }) {
        EXPECT_EQ(value, expected) << name;
    }
    EXPECT_FALSE(w.user_agent);
}

TEST(Configuration, ApplicationSettingsAndBundleIcons) {
    auto c = config();
    EXPECT_TRUE(c.global_bridge_library);
    EXPECT_FALSE(c.content_security_policy);
    // The bundle icons are compared as an ordered list, so reordering them fails too.
    EXPECT_EQ(c.bundle_icons,
              (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                                        "icons/256x256.png", "icons/256x256@2x.png", "icons/icon.icns",
                                        "icons/icon.ico"}));
}

TEST(Configuration, UpdaterAsksOneHttpsManifestAndInstallsPassively) {
    auto updater = config().updater;
    ASSERT_EQ(updater.endpoints.size(), 1u);
    // The endpoint must parse as a URL. An empty search means the manifest address carries no
    // query string.
    auto endpoint = platform::Url::parse(updater.endpoints.front());
    ASSERT_TRUE(endpoint) << updater.endpoints.front() << ": " << endpoint.error();
    EXPECT_EQ(endpoint->scheme(), "https");
    EXPECT_FALSE(endpoint->hostname().empty());
    EXPECT_EQ(endpoint->pathname(), "/quenda-latest.json");
    EXPECT_EQ(endpoint->search(), "");
    EXPECT_EQ(updater.install_mode, "passive");
}

TEST(Configuration, UpdaterKeyIsBase64OfATwoLineMinisignPublicKey) {
    const auto& key = config().updater.public_key;
    // 152 Base64 characters decode to at most 114 bytes: 152 / 4 × 3.
    EXPECT_EQ(key.size(), 152u);
    auto text = test_support::decode_base64(key);
    ASSERT_TRUE(text) << "not standard Base64: " << key;

    // The decoded text must have a first line starting with the comment prefix, followed by the
    // key line.
    auto newline = text->find('\n');
    ASSERT_NE(newline, std::string::npos) << *text;
    EXPECT_TRUE(text->starts_with("untrusted comment: ")) << *text;
    std::string key_line = text->substr(newline + 1);
    // A trailing newline is dropped first, so that only a second line break inside the rest counts
    // as a third line.
    if (key_line.ends_with('\n')) key_line.pop_back();
    EXPECT_EQ(key_line.find('\n'), std::string::npos) << "more than two lines";
    // The key line: Base64 of "Ed", an 8-byte key id and the 32-byte Ed25519 key.
    auto key_bytes = test_support::decode_base64(key_line);
    ASSERT_TRUE(key_bytes) << key_line;
    // 2 + 8 + 32 = 42 bytes.
    EXPECT_EQ(key_bytes->size(), 42u);
    EXPECT_TRUE(key_bytes->starts_with("Ed"));
}

TEST(Configuration, DefaultWindowIconIsTheDecodedLogo) {
    auto icon = quenda::default_window_icon();
    EXPECT_EQ(icon.width, 128u);
    EXPECT_EQ(icon.height, 128u);
    // 128 × 128 pixels of four bytes each: 65536.
    ASSERT_EQ(icon.rgba.size(), 65536u);
    // Byte offset of a pixel's alpha: (y × 128 + x) × 4 + 3, so the centre (64, 64) reads byte
    // 33027.
    const auto alpha = [&](std::size_t x, std::size_t y) { return icon.rgba[(y * 128 + x) * 4 + 3]; };
    EXPECT_EQ(alpha(64, 64), 255) << "the centre of the logo is opaque";
    EXPECT_EQ(alpha(0, 0), 0) << "the rounded corners are see-through";
    // Not a blank image: the letter is lighter than the background around it.
    const auto red = [&](std::size_t x, std::size_t y) { return icon.rgba[(y * 128 + x) * 4]; };
    // Byte 0 of a pixel is red; the sample point must be more than 100 levels brighter in red than
    // the centre.
    EXPECT_GT(red(62, 33), red(64, 64) + 100);
}

TEST(Configuration, ApplicationContextCarriesEveryPart) {
    // build_app_context assembles configuration, grants, icon and assets together, and each part
    // is checked against the part built alone.
    auto context = platform::build_app_context();
    ASSERT_TRUE(context) << context.error();
    EXPECT_EQ(context->config.identifier, config().identifier);
    EXPECT_EQ(context->config.windows.size(), 1u);
    EXPECT_EQ(context->grants, quenda::grant_table());
    EXPECT_EQ(context->default_window_icon.rgba.size(), 65536u);
    EXPECT_NE(context->assets, nullptr);
}
