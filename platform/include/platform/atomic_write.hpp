#pragma once
// Replacing a file whole: the new content goes to a temporary file in the same folder, is
// flushed to disk and renamed over the file in one step, so a reader (or a crash) meets the old
// file or the new one, never part of either. A failure on the way removes the temporary and
// leaves the old file as it was.
//
// The caller words the failure: each file that is written this way has its own texts.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace platform {

struct AtomicWrite {
    // The temporary's name in the file's folder. A name that ends in "XXXXXX" is made unique
    // (the X's replaced); any other is created new, and a file already of that name fails the
    // write.
    std::string temporary_name;
    // The new file's permission bits; none: those the temporary is made with (0600).
    std::optional<unsigned> mode;
    // Create the folder (and the folders above it) when it is missing.
    bool create_folder = false;
    // Flush the folder after the rename as well: only then does the rename itself survive a
    // crash of the system.
    bool sync_folder = false;
};

struct WriteFailure {
    enum class Step { create_folder, create_temporary, write, set_mode, flush, close, rename };
    Step step;
    std::error_code error;
    std::filesystem::path temporary;  // as it was named; empty when it was never made
};

// The step in a word or two.
constexpr const char* step_name(WriteFailure::Step step) {
    switch (step) {
        case WriteFailure::Step::create_folder: return "create folder";
        case WriteFailure::Step::create_temporary: return "create";
        case WriteFailure::Step::write: return "write";
        case WriteFailure::Step::set_mode: return "mode";
        case WriteFailure::Step::flush: return "flush";
        case WriteFailure::Step::close: return "close";
        case WriteFailure::Step::rename: return "rename";
    }
    return "write";
}

// Nothing when the file now holds `bytes`; the step that failed otherwise.
std::optional<WriteFailure> write_file_atomically(const std::filesystem::path& file, std::string_view bytes,
                                                  const AtomicWrite& how);

}  // namespace platform
