// The table's own machinery on small fixtures: the decoder, the perfect hash, and how a table
// with a damaged entry is served.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "assets/brotli_decode.hpp"
#include "assets/compressed_asset_table.hpp"
#include "brotli_encode.hpp"
#include "perfect_hash_builder.hpp"
#include "platform/assets.hpp"

using quenda::assets::BuiltPerfectHash;
using quenda::assets::CompressedAssetTable;
using quenda::assets::CompressedEntry;
using quenda::assets::build_perfect_hash;
using quenda::assets::compress_brotli;
using quenda::assets::decompress_brotli;

namespace {

// The generator is seeded, so each seed gives the same bytes on every run. The bytes span all 256
// values and compress poorly.
std::string random_bytes(std::size_t size, unsigned seed) {
    std::mt19937 gen(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(gen() & 0xff);
    return bytes;
}

// Compresses at level 5; a failed compression is recorded as a test failure.
std::string compress(const std::string& content) {
    auto stored = compress_brotli(content, 5);
    EXPECT_TRUE(stored.ok());
    return *stored;
}

TEST(BrotliDecode, RoundTripsContentOfEverySizeAroundTheChunk) {
    std::string text;
    while (text.size() < 300'000) text += "function quenda(){return \"【Quenda-info】\";}\n";
    // The repeated-letter sizes sit one below, at and one above 4096 bytes. The empty string
    // checks a stream with no content.
    const std::vector<std::string> contents = {
        "", "x", std::string(4095, 'a'), std::string(4096, 'b'), std::string(4097, 'c'),
        random_bytes(50'000, 1),  // incompressible: the stored stream outgrows one input chunk
        text,                     // compresses well: one input chunk makes many output chunks
    };
    for (const std::string& content : contents) {
        const auto back = decompress_brotli(compress(content));
        ASSERT_TRUE(back.has_value()) << content.size();
        // Comparing with == rather than EXPECT_EQ keeps large contents out of the failure message,
        // which shows only the size.
        EXPECT_TRUE(*back == content) << content.size();
    }
}

TEST(BrotliDecode, GivesNothingForStreamsThatDoNotDecompress) {
    // Repeated bytes followed by random bytes give a stream that is neither tiny nor trivial, so
    // cutting it in half or dropping one byte still leaves a real prefix.
    const std::string good = compress(std::string(20'000, 'q') + random_bytes(20'000, 2));
    std::string flipped_header = good;
    // XOR with 0xff flips every bit of the first byte.
    flipped_header[0] = static_cast<char>(flipped_header[0] ^ 0xff);
    const std::vector<std::pair<const char*, std::string>> bad = {
        {"empty", ""},
        {"garbage", random_bytes(1000, 3)},
        {"truncated by one byte", good.substr(0, good.size() - 1)},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"stray bytes after the stream", good + "junk"},
        {"two streams", good + good},
        {"damaged header", flipped_header},
    };
    // Concatenated streams and trailing junk must fail too: a stream that decodes but leaves bytes
    // unread is not accepted.
    for (const auto& [what, stream] : bad) {
        EXPECT_FALSE(decompress_brotli(stream).has_value()) << what;
    }
}

TEST(PerfectHash, FindsEveryKeyAndRejectsOthers) {
    for (std::size_t n : {1u, 2u, 3u, 9u, 64u, 1000u}) {
        std::vector<std::string> keys;
        // Multiplying by 7919 keeps keys distinct: i = 0, 1, 2 give chunk-0, chunk-7919,
        // chunk-15838.
        for (std::size_t i = 0; i < n; ++i) keys.push_back("/assets/chunk-" + std::to_string(i * 7919) + ".js");
        auto built = build_perfect_hash(keys);
        ASSERT_TRUE(built.ok()) << n << ": " << built.error();
        // There is one slot per key, so the hash is minimal and leaves no empty slots.
        ASSERT_EQ(built->slots.size(), n);

        // Every slot names a different key, and every key finds its own entry.
        std::vector<bool> seen(n, false);
        // Each slot value must be an entry index below n and none may repeat, so the slots form a
        // permutation of the entries.
        for (std::uint32_t entry : built->slots) {
            ASSERT_LT(entry, n);
            EXPECT_FALSE(seen[entry]);
            seen[entry] = true;
        }
        std::vector<std::string> stored(n, std::string("\x0b\x00\x03", 3));  // brotli of ""
        std::vector<CompressedEntry> entries;
        for (std::size_t i = 0; i < n; ++i) entries.push_back({keys[i], stored[i]});
        // No script digests are given here; only lookup is exercised.
        const CompressedAssetTable table(entries, built->index(), {});
        for (const std::string& key : keys) {
            const CompressedEntry* entry = table.find(key);
            ASSERT_NE(entry, nullptr) << key;
            EXPECT_EQ(entry->key, key);
        }
        // chunk-1 is never generated because every number is a multiple of 7919. The other probes
        // test empty input, the root, a suffixed key and a key missing its leading slash.
        for (const std::string& other : {std::string("/assets/chunk-1.js"), std::string(""), std::string("/"),
                                         keys.front() + "x", keys.back().substr(1)}) {
            EXPECT_EQ(table.find(other), nullptr) << other;
        }
    }
}

TEST(PerfectHash, IsTheSameForTheSameKeysAndRefusesDuplicates) {
    const std::vector<std::string> keys = {"/index.html", "/quenda.png", "/favicon.svg", "/assets/a.js"};
    auto first = build_perfect_hash(keys);
    auto second = build_perfect_hash(keys);
    ASSERT_TRUE(first.ok() && second.ok());
    // Building twice must give the same hash key and slots, so the table can be reproduced from
    // the same key list.
    EXPECT_EQ(first->table_hash_key, second->table_hash_key);
    EXPECT_EQ(first->slots, second->slots);

    // A list that repeats a key must make the build fail.
    EXPECT_FALSE(build_perfect_hash({"/index.html", "/a.js", "/index.html"}).ok());
}

TEST(CompressedTable, DamagedEntryGivesNothingAndIsServedAsTheEntryPage) {
    const std::vector<std::string> keys = {"/index.html", "/assets/app.js", "/broken.js"};
    const std::string page = "<!doctype html><title>Quenda</title>";
    const std::string script = "console.log(1)";
    // The third entry keeps only the first five bytes of a valid stream, so it cannot decompress.
    const std::vector<std::string> stored = {compress(page), compress(script), compress(script).substr(0, 5)};
    auto built = build_perfect_hash(keys);
    ASSERT_TRUE(built.ok());
    std::vector<CompressedEntry> entries;
    for (std::size_t i = 0; i < keys.size(); ++i) entries.push_back({keys[i], stored[i]});
    const std::string_view digests[] = {"'sha256-a'", "'sha256-b'"};
    const CompressedAssetTable table(entries, built->index(), digests);

    EXPECT_EQ(table.get("/assets/app.js"), script);
    // A damaged entry and an absent key both read as no content.
    EXPECT_FALSE(table.get("/broken.js").has_value());
    EXPECT_FALSE(table.get("/missing.js").has_value());

    const auto served = platform::serve_asset(table, "/broken.js");
    EXPECT_EQ(served.key, "/index.html");
    EXPECT_EQ(served.content, page);
    // Digests come back in the order they were given to the constructor.
    EXPECT_EQ(table.script_digests("/index.html"), (std::vector<std::string>{"'sha256-a'", "'sha256-b'"}));
}

TEST(CompressedTable, ServesDirectoryIndexPagesAndHtmlWithoutExtension) {
    const std::vector<std::string> keys = {"/index.html", "/about.html", "/docs/index.html"};
    const std::vector<std::string> stored = {compress("root"), compress("about"), compress("docs")};
    auto built = build_perfect_hash(keys);
    ASSERT_TRUE(built.ok());
    std::vector<CompressedEntry> entries;
    for (std::size_t i = 0; i < keys.size(); ++i) entries.push_back({keys[i], stored[i]});
    const CompressedAssetTable table(entries, built->index(), {});

    // Traced: /about has no entry and resolves to /about.html, and /docs resolves to
    // /docs/index.html. Query and fragment are dropped first. /docs/ and unknown paths, even a
    // bare query, fall back to /index.html.
    const std::pair<const char*, const char*> cases[] = {
        {"/about", "about"}, {"/about.html", "about"}, {"/docs", "docs"}, {"/docs?page=2", "docs"},
        {"/docs#top", "docs"}, {"/docs/", "root"}, {"/elsewhere", "root"}, {"?x", "root"},
    };
    for (const auto& [path, content] : cases) {
        EXPECT_EQ(platform::serve_asset(table, path).content, content) << path;
    }
}

TEST(MimeType, ComesFromTheExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"/index.html", "text/html"},
        {"/assets/index-C_Y0aku7.js", "text/javascript"},
        {"/assets/index-Cx96ymeD.css", "text/css"},
        {"/favicon.svg", "image/svg+xml"},
        {"/quenda.png", "image/png"},
        {"/QUENDA.PNG", "image/png"},
        {"/data/groups.json", "application/json"},
        {"/icons/icon.ico", "image/x-icon"},
        {"/bg.jpg", "image/jpeg"},
        {"/font.woff2", "font/woff2"},
        {"/LICENSE", "application/octet-stream"},
        {"/assets.d/readme", "application/octet-stream"},
        {"/archive.tar.gz", "application/octet-stream"},
    };
    // The extension match ignores case. /assets.d/readme has no extension of its own, and
    // archive.tar.gz ends in gz, which has no type here, so both get octet-stream.
    for (const auto& [key, type] : cases) EXPECT_EQ(platform::mime_type_for(key), type) << key;
}

}  // namespace
