// The URL parser against the web-platform-tests URL cases (read from the shared checkout, never
// copied here) and against the addresses the launcher itself handles.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/json.hpp"
#include "platform/url.hpp"

using platform::Json;
using platform::Url;

namespace {

// How many of all web-platform-tests cases passed when this was last raised. It only goes up:
// a change that makes fewer cases pass fails the suite.
constexpr int kRecordedPasses = 601;

std::filesystem::path find_wpt_cases() {
    std::vector<std::filesystem::path> candidates;
    if (const char* dir = std::getenv("QUENDA_WPT_DIR"); dir && *dir) candidates.emplace_back(dir);
    candidates.emplace_back(std::filesystem::path(QUENDA_SOURCE_DIR) / ".." / "shared" / "wpt");
    candidates.emplace_back("/work/shared/wpt");
    for (const auto& dir : candidates) {
        auto file = dir / "urltestdata.json";
        if (std::filesystem::is_regular_file(file)) return file;
    }
    return {};
}

bool is_surrogate_escape(const std::string& text, std::size_t i, unsigned low, unsigned high) {
    if (i + 6 > text.size() || text[i] != '\\' || text[i + 1] != 'u') return false;
    unsigned value = 0;
    for (std::size_t k = i + 2; k < i + 6; ++k) {
        const char c = text[k];
        value *= 16;
        if (c >= '0' && c <= '9') value += static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f') value += static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') value += static_cast<unsigned>(c - 'A' + 10);
        else return false;
    }
    return value >= low && value <= high;
}

// The cases hold a few unpaired UTF-16 surrogates ("\uD800"), which a browser turns into U+FFFD
// before parsing and which a strict JSON reader refuses; do the browser's replacement first.
std::string replace_unpaired_surrogates(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
            out += "\\\\";
            ++i;
        } else if (is_surrogate_escape(text, i, 0xD800, 0xDBFF) && is_surrogate_escape(text, i + 6, 0xDC00, 0xDFFF)) {
            out.append(text, i, 12);
            i += 11;
        } else if (is_surrogate_escape(text, i, 0xD800, 0xDFFF)) {
            out += "\\uFFFD";
            i += 5;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

bool is_ascii(const Json& value) {
    if (!value.is_string()) return true;
    for (unsigned char c : value.get<std::string>()) {
        if (c >= 0x80) return false;
    }
    return true;
}

struct CaseOutcome {
    bool ascii = false;
    bool passed = false;
    std::string description;  // what went wrong, for failed cases
};

CaseOutcome run_case(const Json& test) {
    CaseOutcome outcome;
    const std::string input = test.at("input").get<std::string>();
    const Json& base = test.contains("base") ? test.at("base") : Json();
    outcome.ascii = is_ascii(test.at("input")) && is_ascii(base) && is_ascii(test.value("host", Json()));
    std::string label = platform::quote_debug(input) + " against " +
                        (base.is_string() ? platform::quote_debug(base.get<std::string>()) : std::string("no base"));

    auto parsed = base.is_string() ? Url::parse(input, std::string_view(base.get<std::string>())) : Url::parse(input);
    if (test.value("failure", false)) {
        outcome.passed = !parsed.ok();
        if (!outcome.passed) outcome.description = label + ": parsed as " + parsed->href() + ", expected a failure";
        return outcome;
    }
    if (!parsed) {
        outcome.description = label + ": failed (" + parsed.error() + "), expected " + test.at("href").dump();
        return outcome;
    }
    const Url& url = *parsed;
    const std::pair<const char*, std::string> parts[] = {
        {"href", url.href()},         {"protocol", url.protocol()}, {"username", url.username()},
        {"password", url.password()}, {"host", url.host()},         {"hostname", url.hostname()},
        {"port", url.port()},         {"pathname", url.pathname()}, {"search", url.search()},
        {"hash", url.hash()},         {"origin", test.contains("origin") ? url.origin() : std::string()},
    };
    outcome.passed = true;
    for (const auto& [name, actual] : parts) {
        if (!test.contains(name)) continue;
        const std::string expected = test.at(name).get<std::string>();
        if (actual != expected) {
            outcome.passed = false;
            outcome.description += label + ": " + name + " is " + platform::quote_debug(actual) + ", expected " +
                                   platform::quote_debug(expected) + "\n";
        }
    }
    return outcome;
}

class WptUrlCases : public testing::Test {
protected:
    static void SetUpTestSuite() {
        file_ = find_wpt_cases();
        if (file_.empty()) return;
        std::ifstream in(file_, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        for (const auto& entry : Json::parse(replace_unpaired_surrogates(text.str()))) {
            if (entry.is_object()) outcomes_.push_back(run_case(entry));
        }
    }

    void SetUp() override {
        if (file_.empty()) {
            GTEST_SKIP() << "urltestdata.json not found: set QUENDA_WPT_DIR to the folder that holds it "
                            "(looked in $QUENDA_WPT_DIR, <source>/../shared/wpt and /work/shared/wpt)";
        }
    }

    static inline std::filesystem::path file_;
    static inline std::vector<CaseOutcome> outcomes_;
};

TEST_F(WptUrlCases, EveryCaseWrittenInAsciiPasses) {
    int ascii_cases = 0;
    std::string failures;
    for (const auto& outcome : outcomes_) {
        if (!outcome.ascii) continue;
        ++ascii_cases;
        if (!outcome.passed) failures += outcome.description + "\n";
    }
    EXPECT_GT(ascii_cases, 500) << "the case file " << file_ << " looks truncated";
    EXPECT_TRUE(failures.empty()) << failures;
}

TEST_F(WptUrlCases, NoFewerCasesPassThanRecorded) {
    int passed = 0;
    std::string failures;
    for (const auto& outcome : outcomes_) {
        if (outcome.passed) ++passed;
        else failures += outcome.description + "\n";
    }
    std::cout << "URL cases passed: " << passed << " of " << outcomes_.size() << " (" << file_.string() << ")\n";
    EXPECT_GE(passed, kRecordedPasses) << "cases that fail now:\n" << failures;
}

// Addresses as the launcher meets them: what the user types as a site's address, what the
// toolbar navigates to and what a web view reports back.
TEST(UrlParse, AddressesOfTheLauncher) {
    struct Case {
        const char* input;
        const char* href;  // nullptr: not an absolute URL
    } cases[] = {
        {"https://", nullptr},
        {"", nullptr},
        {"google", nullptr},
        {"www.google.com/search", nullptr},
        {"https://example.com", "https://example.com/"},
        {"HTTPS://EXAMPLE.com:443/a", "https://example.com/a"},
        {"http://example.com:80", "http://example.com/"},
        {"https://example.com:8443/x", "https://example.com:8443/x"},
        {"https://bücher.de/", "https://xn--bcher-kva.de/"},
        {"https://BÜCHER.de/", "https://xn--bcher-kva.de/"},
        {"https://xn--bcher-kva.de/", "https://xn--bcher-kva.de/"},
        {"https://faß.de/", "https://xn--fa-hia.de/"},
        {"https://i❤.ws/", "https://xn--i-7iq.ws/"},
        {"https://xn--i-7iq.ws/", "https://xn--i-7iq.ws/"},
        {"https://-ü-.example/", "https://xn-----xka.example/"},
        // Labels whose characters map to ASCII are ASCII, hyphens at either end included.
        {"http://-ａ/", "http://-a/"},
        {"http://１-/", "http://1-/"},
        {"http://-！/", "http://-!/"},
        {"http://-ａ.１-.example/", "http://-a.1-.example/"},
        {"https://ab--cd.example/", "https://ab--cd.example/"},
        {"https://xn--i-7iq-.ws/", nullptr},
        {"https://\xEF\xBF\xBD.com/", nullptr},
        {"https://www.google.com/search?q={{search}}", "https://www.google.com/search?q={{search}}"},
        {"https://www.bing.com/search?q={{search}} now&x='1'",
         "https://www.bing.com/search?q={{search}}%20now&x=%271%27"},
        {"https://example.com/{{search}}", "https://example.com/%7B%7Bsearch%7D%7D"},
        {"https://example.com/a b?c d#e f", "https://example.com/a%20b?c%20d#e%20f"},
        {"  https://example.com/\n", "https://example.com/"},
        {"https://example.com/a/../b/./c", "https://example.com/b/c"},
        {"http://localhost:1420/#/toolbar", "http://localhost:1420/#/toolbar"},
        {"https://user:pa ss@example.com/", "https://user:pa%20ss@example.com/"},
        {"https://192.168.0.1./", "https://192.168.0.1/"},
        {"http://0x7f.1/", "http://127.0.0.1/"},
        {"https://[::1]:8080/", "https://[::1]:8080/"},
        {"https://999.1.1.1/", nullptr},
        {"https://example.com:65536/", nullptr},
        {"https://exa mple.com/", nullptr},
        {"about:blank", "about:blank"},
        {"mailto:someone@example.com", "mailto:someone@example.com"},
        {"file:///C:/Users/x/../y", "file:///C:/Users/y"},
    };
    for (const auto& c : cases) {
        auto url = Url::parse(c.input);
        if (c.href == nullptr) {
            if (url.ok()) {
                ADD_FAILURE() << c.input << " parsed as " << url->href() << ", expected no URL";
            } else {
                EXPECT_FALSE(url.error().empty()) << c.input;
            }
        } else if (!url.ok()) {
            ADD_FAILURE() << c.input << " failed: " << url.error();
        } else {
            EXPECT_EQ(url->href(), c.href) << c.input;
        }
    }
}

TEST(UrlParse, ResolvesAgainstABase) {
    auto base = Url::parse("https://example.com/dir/page?x#y");
    ASSERT_TRUE(base.ok());
    EXPECT_EQ(Url::parse("other", &*base)->href(), "https://example.com/dir/other");
    EXPECT_EQ(Url::parse("//cdn.example.net/a", &*base)->href(), "https://cdn.example.net/a");
    EXPECT_EQ(Url::parse("?q", &*base)->href(), "https://example.com/dir/page?q");
    EXPECT_EQ(Url::parse("#top", &*base)->href(), "https://example.com/dir/page?x#top");

    auto bad_base = Url::parse("x", std::string_view("not a base"));
    ASSERT_FALSE(bad_base.ok());
    EXPECT_NE(bad_base.error().find("base"), std::string::npos) << bad_base.error();
}

TEST(UrlParse, IllFormedUtf8BecomesReplacementCharacters) {
    // A lone continuation byte, a truncated sequence, an overlong "/" and a surrogate.
    auto url = Url::parse("https://example.com/\x80|\xE2\x82|\xC0\xAF|\xED\xA0\x80?\xFF#\xF0\x9F");
    ASSERT_TRUE(url.ok()) << url.error();
    EXPECT_EQ(url->pathname(), "/%EF%BF%BD|%EF%BF%BD|%EF%BF%BD%EF%BF%BD|%EF%BF%BD%EF%BF%BD%EF%BF%BD");
    EXPECT_EQ(url->search(), "?%EF%BF%BD");
    EXPECT_EQ(url->hash(), "#%EF%BF%BD");
    // In a host, a replacement character is not allowed.
    EXPECT_FALSE(Url::parse("https://exa\xFFmple.com/").ok());
    EXPECT_FALSE(Url::parse("https://exa%FFmple.com/").ok());
}

TEST(UrlParse, ArbitraryBytesNeverBreakTheParser) {
    // Fragments that steer the state machine into every corner, glued together at random.
    const std::vector<std::string> pieces = {
        "http:", "https://", "file:", "//", "/", "\\", "..", ".", "%2e", "%", "%4", "@", ":", "[", "]",
        "::1", "1.2.3.4", "0x", "?", "#", "a", "C:", "C|", " ", "\t", "\x01", "\xC3\xBC", "\xFF", "\xE2\x82",
        "xn--", "\xE3\x80\x82", "%00", "%ef%bf%bd", "99999", "sc:", "blob:",
    };
    auto base = Url::parse("file:///C:/dir/file");
    ASSERT_TRUE(base.ok());
    std::mt19937 random(20240611);
    for (int round = 0; round < 20000; ++round) {
        std::string input;
        const int count = static_cast<int>(random() % 8) + 1;
        for (int i = 0; i < count; ++i) input += pieces[random() % pieces.size()];
        for (const Url* against : {static_cast<const Url*>(nullptr), static_cast<const Url*>(&*base)}) {
            auto url = Url::parse(input, against);
            if (!url.ok()) continue;
            // What the parser writes out must read back as the same URL.
            auto again = Url::parse(url->href());
            ASSERT_TRUE(again.ok()) << platform::quote_debug(input) << " -> " << url->href() << ": " << again.error();
            EXPECT_EQ(again->href(), url->href()) << platform::quote_debug(input);
        }
    }
}

}  // namespace
