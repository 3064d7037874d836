#pragma once
// Builds the perfect hash of the asset table over a fixed set of keys.

#include <cstdint>
#include <string>
#include <vector>

#include "assets/perfect_hash.hpp"
#include "platform/result.hpp"

namespace quenda::assets {

struct BuiltPerfectHash {
    std::uint64_t table_hash_key = 0;
    std::vector<Displacement> displacements;  // one pair per bucket
    std::vector<std::uint32_t> slots;         // slot -> index into the key list

    PerfectHashIndex index() const { return PerfectHashIndex{table_hash_key, displacements, slots}; }
};

// A perfect hash over `keys` (distinct): every key gets a slot of its own. Deterministic: the
// same keys always give the same structure. Fails for duplicate keys.
platform::Result<BuiltPerfectHash> build_perfect_hash(const std::vector<std::string>& keys);

}  // namespace quenda::assets
