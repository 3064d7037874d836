#pragma once
// What the fuzz targets share: a check that ends the run loudly (so that libFuzzer, and the
// replay of saved inputs, report it), and the depth of a JSON value measured without recursion.

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/json.hpp"

#define FUZZ_CHECK(condition, what)                                                            \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            std::fprintf(stderr, "fuzz check failed at %s:%d: %s\n", __FILE__, __LINE__, what); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (false)

namespace fuzz {

// How deeply arrays and objects nest in the value (a scalar is 0).
inline std::size_t json_depth(const platform::Json& value) {
    std::size_t deepest = 0;
    std::vector<std::pair<const platform::Json*, std::size_t>> pending{{&value, 0}};
    while (!pending.empty()) {
        auto [current, depth] = pending.back();
        pending.pop_back();
        if (!current->is_structured()) continue;
        deepest = std::max(deepest, depth + 1);
        for (const auto& child : *current) pending.emplace_back(&child, depth + 1);
    }
    return deepest;
}

}  // namespace fuzz
