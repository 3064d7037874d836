// International domain names need libidn2, which has no mingw build: in this build a URL whose
// host holds a non-ASCII label (or an "xn--" one to check) is refused. ASCII hosts never come
// here.

#include "url/idna_label.hpp"

namespace platform::url_detail {

Result<std::string> label_to_ascii(std::string_view label) {
    return make_error("international domain name \"" + std::string(label) + "\" cannot be handled in this build");
}

}  // namespace platform::url_detail
