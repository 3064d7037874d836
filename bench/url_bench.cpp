// Parses every web-platform-tests URL case (input against its base) N times and prints how many
// cases a second the parser gets through. Usage: url_bench [N] [path/to/urltestdata.json]; the
// file is otherwise looked for in $QUENDA_WPT_DIR, <source>/../shared/wpt and /work/shared/wpt.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/json.hpp"
#include "platform/url.hpp"

namespace {

// Tries the candidates in this order: the second argument, then $QUENDA_WPT_DIR, then the source
// tree's sibling shared/wpt, then /work. The first regular file wins, and an unset or empty
// variable adds no candidate. When nothing is found, it returns an empty path, which main reports.
std::filesystem::path find_cases(int argc, char** argv) {
    std::vector<std::filesystem::path> candidates;
    if (argc > 2) candidates.emplace_back(argv[2]);
    if (const char* dir = std::getenv("QUENDA_WPT_DIR"); dir && *dir) {
        candidates.emplace_back(std::filesystem::path(dir) / "urltestdata.json");
    }
    candidates.emplace_back(std::filesystem::path(QUENDA_SOURCE_DIR) / ".." / "shared" / "wpt" / "urltestdata.json");
    candidates.emplace_back("/work/shared/wpt/urltestdata.json");
    for (const auto& file : candidates) {
        if (std::filesystem::is_regular_file(file)) return file;
    }
    return {};
}

// base stays empty when the entry has no base, or when its base is not a string, so the
// one-argument parse is used.
struct Case {
    std::string input;
    std::optional<std::string> base;
};

// A strict JSON reader refuses the unpaired surrogates some cases hold; a browser would have
// turned them into U+FFFD, and so does this.
std::string replace_unpaired_surrogates(const std::string& text) {
    auto surrogate = [&text](std::size_t i, unsigned low, unsigned high) {
        if (i + 6 > text.size() || text[i] != '\\' || text[i + 1] != 'u') return false;
        char* end = nullptr;
        const std::string digits = text.substr(i + 2, 4);
        const unsigned long value = std::strtoul(digits.c_str(), &end, 16);
        return end == digits.c_str() + 4 && value >= low && value <= high;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
            out += "\\\\";
            ++i;
        } else if (surrogate(i, 0xD800, 0xDBFF) && surrogate(i + 6, 0xDC00, 0xDFFF)) {
            out.append(text, i, 12);
            i += 11;
        } else if (surrogate(i, 0xD800, 0xDFFF)) {
            out += "\\uFFFD";
            i += 5;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    // A non-numeric or non-positive argument gives 0 or less from strtol, which is raised to 1.
    // Without an argument, 200 rounds are run.
    const long rounds = argc > 1 ? std::max(1L, std::strtol(argv[1], nullptr, 10)) : 200;
    const auto file = find_cases(argc, argv);
    if (file.empty()) {
        std::fprintf(stderr, "urltestdata.json not found (give its path or set QUENDA_WPT_DIR)\n");
        return 1;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<Case> cases;
    for (const auto& entry : platform::Json::parse(replace_unpaired_surrogates(text.str()))) {
        // Entries that are not objects, such as the file's comment strings, are not cases.
        if (!entry.is_object()) continue;
        Case c{entry.at("input").get<std::string>(), std::nullopt};
        if (entry.contains("base") && entry.at("base").is_string()) c.base = entry.at("base").get<std::string>();
        cases.push_back(std::move(c));
    }

    std::size_t parsed = 0;  // kept so the work cannot be optimised away
    const auto start = std::chrono::steady_clock::now();
    for (long round = 0; round < rounds; ++round) {
        for (const auto& c : cases) {
            auto url = c.base ? platform::Url::parse(c.input, std::string_view(*c.base)) : platform::Url::parse(c.input);
            if (url.ok()) parsed += url->href().size();
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // For example, 800 cases x 500 rounds gives 400000 parses; in 1 s that prints 400000
    // cases/second and 2.50 us a case.
    const double total = static_cast<double>(cases.size()) * static_cast<double>(rounds);
    std::printf("url_bench: %zu cases x %ld rounds in %.3f s: %.0f cases/second (%.2f us a case; checksum %zu)\n",
                cases.size(), rounds, seconds, total / seconds, seconds * 1e6 / total, parsed);
    return 0;
}
