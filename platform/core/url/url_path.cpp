/*
 * Recognises Windows drive letters and single or double dot path segments, including their
 * percent-encoded forms. It also shortens a hierarchical path by one segment. Each function works
 * only on the text or vector it is given and keeps no state of its own.
 */
#include "url_path.hpp"

namespace platform::url_detail {

namespace {

bool is_ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool is_encoded_dot(std::string_view text) {
    // Only a lowercase or uppercase "e" after "%2" counts, so "%2e" and "%2E" match, while "%2f"
    // or a bare "%2" do not.
    return text.size() == 3 && text[0] == '%' && text[1] == '2' && (text[2] == 'e' || text[2] == 'E');
}

}  // namespace

bool is_windows_drive_letter(std::string_view text) {
    return text.size() == 2 && is_ascii_alpha(text[0]) && (text[1] == ':' || text[1] == '|');
}

bool is_normalized_windows_drive_letter(std::string_view text) {
    return text.size() == 2 && is_ascii_alpha(text[0]) && text[1] == ':';
}

bool starts_with_windows_drive_letter(std::string_view text) {
    // Only the first two bytes are tested as the drive, so "C:/x" passes, while "C:x" fails at the
    // third-byte check below.
    if (text.size() < 2 || !is_windows_drive_letter(text.substr(0, 2))) return false;
    if (text.size() == 2) return true;
    const char third = text[2];
    return third == '/' || third == '\\' || third == '?' || third == '#';
}

bool is_single_dot_segment(std::string_view segment) { return segment == "." || is_encoded_dot(segment); }

bool is_double_dot_segment(std::string_view segment) {
    if (segment == "..") return true;
    if (segment.size() == 4) {
        // A four-byte segment is one literal dot and one encoded dot, in either order: ".%2E" or
        // "%2e.".
        return (segment[0] == '.' && is_encoded_dot(segment.substr(1))) ||
               (segment[3] == '.' && is_encoded_dot(segment.substr(0, 3)));
    }
    // Six bytes must be two encoded dots, each in either case, such as "%2e%2E".
    return segment.size() == 6 && is_encoded_dot(segment.substr(0, 3)) && is_encoded_dot(segment.substr(3));
}

void shorten_path(std::vector<std::string>& path, std::string_view scheme) {
    // For scheme "file" with path ["C:"], the lone drive stays, so ".." cannot climb above it.
    // ["C|"] is not normalized and is dropped, and an empty path is left as it is.
    if (scheme == "file" && path.size() == 1 && is_normalized_windows_drive_letter(path[0])) return;
    if (!path.empty()) path.pop_back();
}

}  // namespace platform::url_detail
