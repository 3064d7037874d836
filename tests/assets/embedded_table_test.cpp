// The embedded asset table against the interface build output it was made from.

#include <gtest/gtest.h>
#include <sodium.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "assets/asset_table.hpp"
#include "platform/assets.hpp"
#include "test_support/files.hpp"

namespace fs = std::filesystem;
using test_support::read_file;

namespace {

// Every file of the build output, by key.
std::map<std::string, fs::path> build_output_files() {
    // A key is the path relative to the build directory with forward slashes and a leading slash,
    // so <root>/assets/a.js becomes /assets/a.js. Directories themselves are not listed.
    std::map<std::string, fs::path> files;
    const fs::path root = QUENDA_UI_DIST_DIR;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) files["/" + fs::relative(entry.path(), root).generic_string()] = entry.path();
    }
    return files;
}

// Builds a content security policy hash source: the SHA-256 of the bytes in standard padded
// base64, wrapped in quotes after a sha256- prefix.
std::string sha256_source(const std::string& content) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(content.data()), content.size());
    // The buffer length counts the terminating nul, where the std::string construction then stops.
    char text[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(text, sizeof text, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
    return "'sha256-" + std::string(text) + "'";
}

// Each test gets its own table handle and a fresh walk of the build directory.
class EmbeddedTable : public ::testing::Test {
protected:
    std::shared_ptr<const platform::AssetTable> table = quenda::embedded_asset_table();
    std::map<std::string, fs::path> files = build_output_files();
};

TEST_F(EmbeddedTable, HoldsEveryFileOfTheBuildOutputByteForByte) {
    ASSERT_FALSE(files.empty()) << "no build output in " << QUENDA_UI_DIST_DIR;
    std::set<std::string> keys;
    for (std::string_view key : table->keys()) keys.emplace(key);
    std::set<std::string> file_keys;
    for (const auto& [key, path] : files) file_keys.insert(key);
    // Key sets are compared both ways before contents, so an extra table entry and a file missing
    // from the table each fail here.
    EXPECT_EQ(keys, file_keys);

    for (const auto& [key, path] : files) {
        const auto content = table->get(key);
        ASSERT_TRUE(content.has_value()) << key;
        // Using == instead of EXPECT_EQ keeps whole file contents out of the failure message.
        EXPECT_TRUE(*content == read_file(path)) << key << " differs from " << path;
    }
}

TEST_F(EmbeddedTable, ListsKeysInTableOrderSortedByKey) {
    const auto keys = table->keys();
    // This sorted order is what lets the digest test build its expected list from the ordered map.
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    EXPECT_TRUE(std::all_of(keys.begin(), keys.end(), [](std::string_view k) { return k.starts_with("/"); }));
}

TEST_F(EmbeddedTable, CarriesTheDigestOfEveryScriptAndOfNothingElse) {
    std::vector<std::string> expected;  // table order is key order, like the map
    for (const auto& [key, path] : files) {
        // Only keys ending in .js count; styles, pages and images get no digest.
        if (key.ends_with(".js")) expected.push_back(sha256_source(read_file(path)));
    }
    ASSERT_GE(expected.size(), 4u) << "bundle, legacy bundle and both polyfill files";
    const auto digests = table->script_digests("/index.html");
    EXPECT_EQ(digests, expected);
    for (const std::string& digest : digests) {
        // A 32-byte digest is 44 base64 characters ending in one =. Adding the 8-character opening
        // and the closing quote gives 53.
        EXPECT_EQ(digest.size(), 53u) << digest;
        EXPECT_TRUE(digest.starts_with("'sha256-") && digest.ends_with("='")) << digest;
    }
    // A page has no digests of its own: every page gets the same list.
    EXPECT_EQ(table->script_digests("/favicon.svg"), digests);
}

TEST_F(EmbeddedTable, EntryPageStartsTheInterfaceOnModernAndLegacyEngines) {
    const auto page = table->get("/index.html");
    ASSERT_TRUE(page.has_value());
    EXPECT_NE(page->find("<!doctype html>"), std::string::npos);
    EXPECT_NE(page->find("<html lang=\"en\">"), std::string::npos);
    EXPECT_NE(page->find("<title>Quenda</title>"), std::string::npos);
    EXPECT_NE(page->find("<meta charset=\"UTF-8\""), std::string::npos);
    EXPECT_NE(page->find("<div id=\"root\"></div>"), std::string::npos);
    EXPECT_NE(page->find("rel=\"icon\" type=\"image/svg+xml\""), std::string::npos);
    // The module-support probe sets the flag that the fallback loader checks.
    EXPECT_NE(page->find("async function*"), std::string::npos);
    EXPECT_NE(page->find("System.import"), std::string::npos);

    // Counts non-overlapping matches across the whole page.
    auto count = [&](const std::regex& re) {
        return std::distance(std::sregex_iterator(page->begin(), page->end(), re), std::sregex_iterator());
    };
    EXPECT_EQ(count(std::regex(R"(<script type="module" crossorigin src="/assets/polyfills-[^"]+\.js")")), 1);
    EXPECT_EQ(count(std::regex(R"(<script type="module" crossorigin src="/assets/index-[^"]+\.js")")), 1);
    EXPECT_EQ(count(std::regex(R"(<link rel="stylesheet" crossorigin href="/assets/index-[^"]+\.css")")), 1);
    // Two of these three are identified by the legacy checks that follow.
    EXPECT_EQ(count(std::regex(R"(<script nomodule)")), 3);
    EXPECT_EQ(count(std::regex(R"(id="vite-legacy-polyfill" src="/assets/polyfills-legacy-[^"]+\.js")")), 1);
    EXPECT_EQ(count(std::regex(R"(id="vite-legacy-entry" data-src="/assets/index-legacy-[^"]+\.js")")), 1);
    // The root element comes before the no-module scripts, in the body.
    EXPECT_LT(page->find("<div id=\"root\">"), page->find("<script nomodule"));

    // Every file the page names is in the table.
    const std::regex reference(R"re((?:src|href|data-src)="(/[^"]*)")re");
    int named = 0;
    // Counts every src, href or data-src value that starts with a slash and checks that each one
    // is in the table.
    for (auto it = std::sregex_iterator(page->begin(), page->end(), reference); it != std::sregex_iterator(); ++it) {
        const std::string key = (*it)[1];
        EXPECT_TRUE(table->get(key).has_value()) << key;
        ++named;
    }
    // Favicon, two module scripts, stylesheet, two legacy scripts, and the shared chunks the entry
    // script imports, named ahead so they load beside it.
    const auto preloads = count(std::regex(R"(<link rel="modulepreload" crossorigin href="/assets/[^"]+\.js">)"));
    // With three module preloads, for example, the page must name exactly nine files.
    EXPECT_EQ(named, 6 + preloads);
    // The home screen is a chunk of its own, loaded by the home route only: the entry page, which
    // every toolbar page loads too, does not name it.
    EXPECT_EQ(page->find("/assets/HomeRoute-"), std::string::npos);
    const auto keys = table->keys();
    // The home chunk must still exist in the table, so its absence from the page does not mean it
    // was never built.
    EXPECT_TRUE(std::any_of(keys.begin(), keys.end(), [](std::string_view key) {
        return key.starts_with("/assets/HomeRoute-") && key.ends_with(".js");
    }));
}

TEST_F(EmbeddedTable, ServesTheOwnOriginWithFallbacksToTheEntryPage) {
    const std::string entry = *table->get("/index.html");
    std::string bundle;
    for (std::string_view key : table->keys()) {
        // Keys are sorted, so this takes the last matching non-legacy index script.
        if (key.starts_with("/assets/index-") && key.ends_with(".js") && key.find("legacy") == std::string_view::npos) {
            bundle = key;
        }
    }
    ASSERT_FALSE(bundle.empty());

    struct Case {
        std::string path;
        std::string key;
        std::string mime;
    };
    // Traced: an empty path and / give the entry page, and /index gains .html. A query or fragment
    // is dropped before lookup. /toolbar, /nope and a missing script have no entry and fall back
    // to /index.html with its HTML type.
    const Case cases[] = {
        {"/", "/index.html", "text/html"},
        {"", "/index.html", "text/html"},
        {"/index.html", "/index.html", "text/html"},
        {"/index", "/index.html", "text/html"},  // key + ".html"
        {bundle, bundle, "text/javascript"},
        {bundle + "?v=2", bundle, "text/javascript"},
        {"/quenda.png", "/quenda.png", "image/png"},
        {"/favicon.svg", "/favicon.svg", "image/svg+xml"},
        {"/toolbar", "/index.html", "text/html"},
        {"/nope", "/index.html", "text/html"},
        {"/assets/missing.js", "/index.html", "text/html"},
        {"/?x=1#/toolbar", "/index.html", "text/html"},
        {"/#/toolbar", "/index.html", "text/html"},
    };
    for (const Case& c : cases) {
        const platform::ServedAsset served = platform::serve_asset(*table, c.path);
        EXPECT_EQ(served.key, c.key) << "path \"" << c.path << "\"";
        EXPECT_EQ(served.mime_type, c.mime) << "path \"" << c.path << "\"";
        // Served content must equal the table's bytes for the expected key, so a fallback serves
        // the entry page itself.
        EXPECT_TRUE(served.content == *table->get(c.key)) << "path \"" << c.path << "\"";
    }
    // Checked once more against the copy read before the loop.
    EXPECT_EQ(platform::serve_asset(*table, "/toolbar").content, entry);
}

TEST_F(EmbeddedTable, RejectsKeysItDoesNotHold) {
    for (const char* key : {"", "/", "index.html", "/INDEX.HTML", "/index.html ", "/index.html/", "/assets/",
                            "/quenda.png.br", "/../index.html"}) {
        // get matches keys exactly, with no case folding, trimming, trailing-slash handling or
        // path normalisation, unlike the fallbacks of serve_asset.
        EXPECT_FALSE(table->get(key).has_value()) << "\"" << key << "\"";
    }
}

}  // namespace
