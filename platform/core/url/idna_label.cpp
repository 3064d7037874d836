#include "idna_label.hpp"

#include <idn2.h>
#include <unicase.h>
#include <unictype.h>
#include <uninorm.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "platform/json.hpp"
#include "punycode.hpp"

namespace platform::url_detail {

// libidn2 does the work: UTS #46 mapping, normalisation, the joiner, context and bidi rules,
// Punycode. But it also applies two IDNA2008 rules that browsers (and the URL Standard) do
// not: symbols and punctuation are refused ("☃.net", emoji names), and so are hyphens at the
// start, the end or in third and fourth place. For such labels, those code points are swapped
// for a stand-in that libidn2 accepts and that behaves alike in the checks that still apply
// (U+02B9 MODIFIER LETTER PRIME: bidi class ON, non-joining, composes with nothing), the label
// goes through libidn2, and the originals are put back before the final Punycode step.

namespace {

constexpr char32_t kStandIn = 0x02B9;
constexpr char32_t kGreekNumeralSign = 0x0374;  // normalises to the stand-in

struct Idn2Result {
    int rc;
    std::string ascii;
};

Idn2Result run_idn2(const std::string& label, int flags = IDN2_NONTRANSITIONAL) {
    char* converted = nullptr;
    const int rc = idn2_to_ascii_8z(label.c_str(), &converted, flags);
    std::unique_ptr<char, decltype(&std::free)> owner(converted, &std::free);
    return {rc, rc == IDN2_OK ? std::string(converted) : std::string()};
}

Error refusal(std::string_view label, int rc) {
    return make_error("the host name label " + quote_debug(label) + " is not a valid international domain name (" +
                      idn2_strerror(rc) + ")");
}

std::u32string decode_utf8(std::string_view text) {
    // `text` is well-formed, so the sequence lengths can be trusted.
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        for (int k = 1; k < length && i + k < text.size(); ++k) {
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        out.push_back(c);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

std::string encode_utf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

template <class F>
std::optional<std::u32string> unistring_call(F&& call) {
    std::size_t length = 0;
    uint32_t* result = call(&length);
    if (result == nullptr) return std::nullopt;
    std::u32string out(reinterpret_cast<const char32_t*>(result), length);
    std::free(result);
    return out;
}

// A non-ASCII symbol or punctuation mark that UTS #46 keeps as it is. Not the replacement
// characters U+FFFC and U+FFFD, nor the ideographic description characters, which it refuses.
bool is_kept_symbol(char32_t c) {
    if (c < 0x80 || c == 0xFFFC || c == 0xFFFD || (c >= 0x2FF0 && c <= 0x2FFF)) return false;
    if (uc_is_property_default_ignorable_code_point(c)) return false;
    return uc_is_general_category(c, UC_CATEGORY_S) || uc_is_general_category(c, UC_CATEGORY_P);
}

// What UTS #46 maps a symbol to (case folding and compatibility normalisation), when that is
// symbols only; nullopt when libidn2's own mapping must handle it ("！" -> "!", "℡" -> "tel").
std::optional<std::u32string> mapped_symbols(char32_t c) {
    if (!is_kept_symbol(c)) return std::nullopt;
    const auto source = static_cast<uint32_t>(c);
    auto mapped = unistring_call([&](std::size_t* length) {
        return u32_casefold(&source, 1, nullptr, UNINORM_NFKC, nullptr, length);
    });
    if (!mapped || mapped->empty()) return std::nullopt;
    for (char32_t m : *mapped) {
        if (!is_kept_symbol(m)) return std::nullopt;
    }
    return mapped;
}

// The fallback described at the top. nullopt when the label has nothing to swap or the swap
// cannot be undone reliably; the caller then reports libidn2's own refusal.
std::optional<Result<std::string>> convert_with_stand_ins(std::string_view label) {
    const std::u32string code_points = decode_utf8(label);
    std::u32string substituted;
    std::u32string originals;  // one entry per stand-in, in order
    for (char32_t c : code_points) {
        if (c == kStandIn || c == kGreekNumeralSign) return std::nullopt;
        if (c == '-') {
            substituted.push_back(kStandIn);
            originals.push_back(c);
        } else if (auto symbols = mapped_symbols(c)) {
            substituted.append(symbols->size(), kStandIn);
            originals += *symbols;
        } else {
            substituted.push_back(c);
        }
    }
    if (originals.empty()) return std::nullopt;

    // libidn2 checks its A-label by reading it back under IDNA2008, which refuses the ASCII
    // symbols that mapping may have brought in ("！" -> "!"); the label is read back here instead.
    const auto converted = run_idn2(encode_utf8(substituted), IDN2_NONTRANSITIONAL | IDN2_NO_ALABEL_ROUNDTRIP);
    if (converted.rc != IDN2_OK) return Result<std::string>(refusal(label, converted.rc));
    if (!converted.ascii.starts_with("xn--")) return std::nullopt;
    auto unicode = punycode_decode(std::string_view(converted.ascii).substr(4));
    if (!unicode) return std::nullopt;
    std::size_t next = 0;
    for (char32_t& c : *unicode) {
        if (c != kStandIn) continue;
        if (next == originals.size()) return std::nullopt;
        c = originals[next++];
    }
    if (next != originals.size()) return std::nullopt;

    // Putting a symbol back can make a pair that composes ("=" and U+0338 to "≠").
    static_assert(sizeof(char32_t) == sizeof(uint32_t));
    auto normalized = unistring_call([&](std::size_t* length) {
        return u32_normalize(UNINORM_NFC, reinterpret_cast<const uint32_t*>(unicode->data()), unicode->size(),
                             nullptr, length);
    });
    if (!normalized) return std::nullopt;
    // A label whose other characters all map to ASCII ("-ａ", "１-", "-！") is ASCII now, and
    // an ASCII label is written as it is, never in Punycode (which would not read back).
    if (std::all_of(normalized->begin(), normalized->end(), [](char32_t c) { return c < 0x80; }))
        return Result<std::string>(encode_utf8(*normalized));
    auto encoded = punycode_encode(*normalized);
    if (!encoded) return std::nullopt;
    return Result<std::string>("xn--" + *encoded);
}

}  // namespace

Result<std::string> label_to_ascii(std::string_view label) {
    const std::string text(label);
    if (text.find('\0') != std::string::npos) return make_error("a host name cannot contain a NUL character");
    const auto direct = run_idn2(text);
    if (direct.rc == IDN2_OK) return direct.ascii;
    // libidn2's Punycode takes letters, digits and hyphens only, where Punycode itself takes any
    // ASCII: an encoded label with a symbol ("xn--a+b-...") is read by the fallback below too.
    const bool fallback_may_help = direct.rc == IDN2_DISALLOWED || direct.rc == IDN2_2HYPHEN ||
                                   direct.rc == IDN2_HYPHEN_STARTEND ||
                                   (direct.rc == IDN2_PUNYCODE_BAD_INPUT && label.starts_with("xn--"));
    if (!fallback_may_help) return refusal(label, direct.rc);

    if (label.starts_with("xn--")) {
        // An encoded label is valid when its decoded form converts back to exactly it.
        auto decoded = punycode_decode(label.substr(4));
        if (!decoded || decoded->empty()) return refusal(label, direct.rc);
        bool all_ascii = true;
        for (char32_t c : *decoded) all_ascii = all_ascii && c < 0x80;
        if (all_ascii) return refusal(label, direct.rc);
        auto again = convert_with_stand_ins(encode_utf8(*decoded));
        if (again && again->ok() && **again == label) return std::string(label);
        return refusal(label, direct.rc);
    }
    if (auto converted = convert_with_stand_ins(label)) return std::move(*converted);
    return refusal(label, direct.rc);
}

}  // namespace platform::url_detail
