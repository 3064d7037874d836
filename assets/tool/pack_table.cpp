/*
 * Packs the build output in steps, each stopping at the first error: collect the files sorted by
 * key, compress them in parallel into entries at the same indices, take the digest of each script
 * from its uncompressed bytes, build the perfect hash over the keys in that same order so its
 * slots index the entries, and read the page modules unchanged in the order given.
 */
#include "pack_table.hpp"

#include <algorithm>
#include <atomic>
#include <thread>

#include "brotli_encode.hpp"
#include "build_output.hpp"
#include "script_digest.hpp"

namespace quenda::assets {
namespace {

// Compresses every file on all cores: at the highest quality the two bundles dominate the
// build step's time.
platform::Status compress_all(const std::vector<SourceFile>& files, int quality, std::vector<PackedAsset>& out) {
    out.resize(files.size());
    std::vector<std::string> errors(files.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // The atomic counter hands out each file index once, so workers keep pulling files and a
        // slow large file does not hold up the rest; each error slot has one writer.
        for (std::size_t i = next++; i < files.size(); i = next++) {
            auto stored = compress_brotli(files[i].content, quality);
            if (!stored) {
                errors[i] = files[i].key + ": " + stored.error();
                continue;
            }
            out[i] = PackedAsset{files[i].key, std::move(*stored), files[i].content.size()};
        }
    };
    // hardware_concurrency may report 0, hence the lower bound 1; files is never empty here since
    // an empty folder was rejected, so the bounds stay ordered.
    const std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, files.size());
    std::vector<std::jthread> threads;
    // Starts at 1 because the calling thread works too.
    for (std::size_t w = 1; w < workers; ++w) threads.emplace_back(work);
    work();
    // Destroying the jthreads joins them, so every result and error is written before being read.
    threads.clear();
    // Reports the first failure in key order.
    for (const std::string& error : errors) {
        if (!error.empty()) return platform::make_error(error);
    }
    return platform::Status::success();
}

}  // namespace

platform::Result<PackedTable> pack_table(const PackOptions& options) {
    auto files = collect_build_output(options.build_output);
    if (!files) return platform::make_error(files.error());

    PackedTable table;
    if (auto status = compress_all(*files, options.quality, table.entries); !status) {
        return platform::make_error(status.error());
    }
    std::vector<std::string> keys;
    for (const SourceFile& file : *files) {
        keys.push_back(file.key);
        if (is_script_key(file.key)) table.script_digests.push_back(script_digest(file.content));
    }
    auto hash = build_perfect_hash(keys);
    if (!hash) return platform::make_error(hash.error());
    table.hash = std::move(*hash);

    for (const auto& module : options.page_modules) {
        auto text = read_file_bytes(module);
        if (!text) return platform::make_error(text.error());
        table.page_modules.push_back(std::move(*text));
    }
    return table;
}

}  // namespace quenda::assets
