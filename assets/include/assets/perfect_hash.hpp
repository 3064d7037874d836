#pragma once
// The lookup structure of the asset table: a perfect hash fixed at build time ("hash and
// displace"). A key's hash picks a bucket; the bucket's displacement pair moves the key to a
// slot of its own; the slot names the entry. Lookup costs one hash and one comparison and
// builds nothing at run time.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace quenda::assets {

struct KeyHashes {
    std::uint32_t bucket_hash;  // picks the bucket
    std::uint32_t f1;           // with the bucket's displacement, picks the slot
    std::uint32_t f2;
};

struct Displacement {
    std::uint32_t d1;
    std::uint32_t d2;
};

// The three hashes of a key under the table's hash key (FNV-1a mixed by a 64-bit finaliser).
KeyHashes hash_key(std::string_view key, std::uint64_t table_hash_key);

// The slot of a key with these hashes under a bucket's displacement pair, in [0, slot_count).
inline std::uint32_t displaced_slot(const KeyHashes& h, Displacement d, std::uint32_t slot_count) {
    // Wrapping 32-bit arithmetic, identical in the builder and at lookup.
    const std::uint32_t mixed = d.d2 + h.f1 * d.d1 + h.f2;
    return mixed % slot_count;
}

// A built perfect hash over n keys: n slots, each naming one entry index.
struct PerfectHashIndex {
    std::uint64_t table_hash_key = 0;
    std::span<const Displacement> displacements;  // one pair per bucket
    std::span<const std::uint32_t> slots;         // slot -> entry index

    // The only entry that can hold this key; the caller still compares the key, since a
    // key that is not in the table also lands on some slot.
    std::optional<std::uint32_t> candidate(std::string_view key) const {
        if (slots.empty() || displacements.empty()) return std::nullopt;
        const KeyHashes h = hash_key(key, table_hash_key);
        const Displacement d = displacements[h.bucket_hash % displacements.size()];
        return slots[displaced_slot(h, d, static_cast<std::uint32_t>(slots.size()))];
    }
};

}  // namespace quenda::assets
