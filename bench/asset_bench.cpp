// Figures of the embedded asset table: the time of one lookup of the largest script (every
// lookup decompresses anew) and the table's size, stored (brotli) and decompressed.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/asset_table.hpp"
#include "assets/compressed_asset_table.hpp"

int main() {
    const auto table = quenda::embedded_asset_table();
    // Null when the embedded table is not the compressed one, as with the empty stub; the stored
    // total then stays 0.
    const auto* compressed = dynamic_cast<const quenda::assets::CompressedAssetTable*>(table.get());

    std::size_t stored_total = 0;
    if (compressed) {
        for (const auto& entry : compressed->entries()) stored_total += entry.stored.size();
    }
    std::size_t decompressed_total = 0;
    std::string largest_script;
    std::size_t largest_size = 0;
    // Decompresses every entry once for the decompressed total, reporting and skipping entries
    // that fail.
    for (std::string_view key : table->keys()) {
        const auto content = table->get(key);
        if (!content) {
            std::printf("entry %.*s does not decompress\n", static_cast<int>(key.size()), key.data());
            continue;
        }
        decompressed_total += content->size();
        // The largest script is picked by decompressed size; on equal sizes the earlier key stays.
        if (key.ends_with(".js") && content->size() > largest_size) {
            largest_size = content->size();
            largest_script = key;
        }
    }
    std::printf("asset table: %zu entries, %zu bytes stored, %zu bytes decompressed\n", table->keys().size(),
                stored_total, decompressed_total);
    // With no script there is nothing to time.
    if (largest_script.empty()) return 0;

    constexpr int kRounds = 50;
    std::vector<double> times;
    for (int i = 0; i < kRounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const auto content = table->get(largest_script);
        const auto end = std::chrono::steady_clock::now();
        // A lookup that fails during timing ends the run with exit code 1.
        if (!content) return 1;
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    // After sorting, index size / 2 is the median; for 50 rounds that is times[25], the upper of
    // the two middle values.
    std::sort(times.begin(), times.end());
    std::printf("largest script %s (%zu bytes), one lookup: median %.3f ms, best %.3f ms, worst %.3f ms over %d\n",
                largest_script.c_str(), largest_size, times[times.size() / 2], times.front(), times.back(), kRounds);
    return 0;
}
