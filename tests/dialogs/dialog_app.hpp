#pragma once
// A headless application with the dialog, clipboard and file-system plug-ins and the
// application's own grants, in a private home folder (HOME and the XDG homes under a fresh
// temporary folder), with its dialogs answered from a queue file the test fills.

#include <filesystem>

#include "test_support/files.hpp"
#include "test_support/page_app.hpp"
#include "test_support/scoped_environment.hpp"
#include "test_support/temporary_folder.hpp"

namespace dialog_tests {

namespace fs = std::filesystem;
using platform::Json;
using test_support::write_file;

class DialogApp : public test_support::PageApp {
public:
    // `answers`: whether QUENDA_TEST_DIALOG_ANSWERS names the queue file.
    explicit DialogApp(bool answers = true);
    ~DialogApp();

    const fs::path& home() const { return home_; }
    fs::path documents() const { return home_ / "Documents"; }

    // The queue of answers the dialogs take from, and the requests they answered so far.
    void queue(const Json& answers);
    Json queued() const;
    Json requests() const;

    // Whether the file-system plug-in lets the page read the path (fs:exists passes the scope).
    bool admitted(const fs::path& path);

    // Ends the application and starts it again in the same home: the next run of the program.
    void restart();

private:
    void launch();

    test_support::TemporaryFolder root_{"quenda-dialogs"};
    fs::path home_;
    fs::path answers_;
    test_support::ScopedEnvironment environment_;
};

}  // namespace dialog_tests
