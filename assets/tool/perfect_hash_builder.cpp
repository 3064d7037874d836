/*
 * Searches for a hash-and-displace layout: buckets of about five keys, largest placed first, each
 * bucket given the first displacement pair that sends all its keys to free slots of their own.
 * When some bucket fits nowhere, the whole search is retried under the next of 64 hash keys. The
 * result depends only on the keys and their order, so repeated builds match.
 */
#include "perfect_hash_builder.hpp"

#include <algorithm>
#include <numeric>
#include <optional>
#include <set>

namespace quenda::assets {
namespace {

// Keys per bucket on average: small buckets are placed quickly.
constexpr std::size_t kKeysPerBucket = 5;
constexpr int kHashKeyAttempts = 64;

std::optional<BuiltPerfectHash> try_hash_key(const std::vector<std::string>& keys, std::uint64_t table_hash_key) {
    const auto n = static_cast<std::uint32_t>(keys.size());
    // Rounds up: 12 keys make 3 buckets.
    const std::size_t bucket_count = (keys.size() + kKeysPerBucket - 1) / kKeysPerBucket;

    std::vector<KeyHashes> hashes;
    hashes.reserve(n);
    for (const std::string& key : keys) hashes.push_back(hash_key(key, table_hash_key));

    std::vector<std::vector<std::uint32_t>> buckets(bucket_count);
    // Buckets hold key indices, so a slot later names the key's position in the input list.
    for (std::uint32_t i = 0; i < n; ++i) buckets[hashes[i].bucket_hash % bucket_count].push_back(i);

    // Largest buckets first, while most slots are still free.
    std::vector<std::size_t> order(bucket_count);
    std::iota(order.begin(), order.end(), 0);
    // The stable sort keeps equal-sized buckets in bucket number order, which keeps the search
    // deterministic.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return buckets[a].size() > buckets[b].size(); });

    BuiltPerfectHash built;
    built.table_hash_key = table_hash_key;
    built.displacements.assign(bucket_count, Displacement{0, 0});
    constexpr std::uint32_t kFree = UINT32_MAX;
    built.slots.assign(n, kFree);

    std::vector<std::uint32_t> trial;
    for (std::size_t b : order) {
        const auto& bucket = buckets[b];
        if (bucket.empty()) continue;
        bool placed = false;
        // Tries each pair with both values below n, d1 outer, so a bucket may take up to n squared
        // trials; with n = 10, f1 = 3, f2 = 4 and the pair (2, 5) the slot is (5 + 3 * 2 + 4) % 10
        // = 5.
        for (std::uint32_t d1 = 0; d1 < n && !placed; ++d1) {
            for (std::uint32_t d2 = 0; d2 < n && !placed; ++d2) {
                const Displacement d{d1, d2};
                trial.clear();
                bool fits = true;
                for (std::uint32_t key_index : bucket) {
                    const std::uint32_t slot = displaced_slot(hashes[key_index], d, n);
                    // A slot held by an earlier bucket, or already taken by another key of this
                    // bucket, rejects the pair.
                    if (built.slots[slot] != kFree ||
                        std::find(trial.begin(), trial.end(), slot) != trial.end()) {
                        fits = false;
                        break;
                    }
                    trial.push_back(slot);
                }
                if (!fits) continue;
                // trial[k] is the slot of bucket[k], as both were filled in the same order.
                for (std::size_t k = 0; k < bucket.size(); ++k) built.slots[trial[k]] = bucket[k];
                built.displacements[b] = d;
                placed = true;
            }
        }
        if (!placed) return std::nullopt;
    }
    return built;
}

}  // namespace

platform::Result<BuiltPerfectHash> build_perfect_hash(const std::vector<std::string>& keys) {
    // Two equal keys share every hash and could never be placed apart, so duplicates fail before
    // any search.
    if (std::set<std::string>(keys.begin(), keys.end()).size() != keys.size()) {
        return platform::make_error("the asset keys are not distinct");
    }
    // No keys give an empty structure, whose lookup finds no candidate because its slots are
    // empty.
    if (keys.empty()) return BuiltPerfectHash{};
    // Two keys with equal hashes can never be separated; another hash key parts them.
    for (int attempt = 0; attempt < kHashKeyAttempts; ++attempt) {
        // The hash keys are a fixed base plus the attempt number, so the same keys always settle
        // on the same one.
        const std::uint64_t table_hash_key = 0x5157454e44414b59ULL + static_cast<std::uint64_t>(attempt);
        if (auto built = try_hash_key(keys, table_hash_key)) return std::move(*built);
    }
    return platform::make_error("no perfect hash found for the asset keys");
}

}  // namespace quenda::assets
