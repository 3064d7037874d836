/*
 * Computes the three hashes per key: FNV-1a over the key bytes, seeded with the mixed table hash
 * key, then finalised by mix64 into two words cut into the bucket hash and the two slot hashes.
 * Builder and lookup share this code, so their slots agree.
 */
#include "assets/perfect_hash.hpp"

namespace quenda::assets {
namespace {

// The splitmix64 finaliser: spreads every input bit over the whole word.
std::uint64_t mix64(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

}  // namespace

KeyHashes hash_key(std::string_view key, std::uint64_t table_hash_key) {
    std::uint64_t h = 0xcbf29ce484222325ULL ^ mix64(table_hash_key);
    for (unsigned char byte : key) {
        h ^= byte;
        h *= 0x100000001b3ULL;
    }
    const std::uint64_t a = mix64(h);
    const std::uint64_t b = mix64(a ^ 0x9e3779b97f4a7c15ULL);
    // The bucket hash is the high half of a, f1 its low half, and f2 the low half of b.
    return KeyHashes{static_cast<std::uint32_t>(a >> 32), static_cast<std::uint32_t>(a),
                     static_cast<std::uint32_t>(b)};
}

}  // namespace quenda::assets
