#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it.

#include <filesystem>
#include <string>

namespace test_support {

class TemporaryFolder {
public:
    // The folder's name starts with `prefix`.
    explicit TemporaryFolder(const std::string& prefix = "quenda-test");
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // Without links, so that it compares equal to the paths the program resolves.
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace test_support
