#pragma once
// Path segments of URLs with a hierarchical path: dot segments, and the Windows drive letters
// that "file" URLs keep at the root ("file:///C:/..") even when ".." walks past them.

#include <string>
#include <string_view>
#include <vector>

namespace platform::url_detail {

// "C:" or "C|".
bool is_windows_drive_letter(std::string_view text);
// "C:".
bool is_normalized_windows_drive_letter(std::string_view text);
// A drive letter followed by the end, "/", "\", "?" or "#".
bool starts_with_windows_drive_letter(std::string_view text);

// "." or "%2e", any case.
bool is_single_dot_segment(std::string_view segment);
// "..", ".%2e", "%2e." or "%2e%2e", any case.
bool is_double_dot_segment(std::string_view segment);

// Drops the last segment, except a "file" URL's lone drive letter.
void shorten_path(std::vector<std::string>& path, std::string_view scheme);

}  // namespace platform::url_detail
