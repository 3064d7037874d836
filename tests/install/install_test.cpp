// `cmake --install` of this build into a fresh prefix, as a user would install it: the program
// with the files it reads beside itself, the link that starts it, its menu entry and its icons
// from the configuration's bundle settings; and an update then replaces the installed program.

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <iterator>
#include <map>
#include <sstream>

#include "config/app_config.hpp"
#include "test_support/child_process.hpp"
#include "test_support/files.hpp"
#include "updater_fixture.hpp"

using namespace quenda_test;
using test_support::minisign_sign;
using test_support::read_file;

namespace {

// Installs this build into `prefix`; the installer's output when it fails.
::testing::AssertionResult install_into(const fs::path& prefix) {
    test_support::ChildProcess install({{INSTALL_CMAKE, "--install", INSTALL_BUILD_DIR, "--prefix", prefix.string()},
                                        {},
                                        {},
                                        true});
    install.read_to_end(std::chrono::seconds(240));
    const auto code = install.exit_code();
    if (code == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "cmake --install failed: " << install.output() << install.errors();
}

// The keys of the [Desktop Entry] group.
std::map<std::string, std::string> desktop_entry_keys(const std::string& text) {
    std::map<std::string, std::string> keys;
    std::istringstream lines(text);
    bool in_group = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("[")) in_group = line == "[Desktop Entry]";
        else if (auto equals = line.find('='); in_group && equals != std::string::npos)
            keys[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return keys;
}

struct Picture {
    int width = 0, height = 0;
    bool alpha = false;
    std::array<double, 4> mean{};  // of each channel, 0 to 255
};

Picture picture(const fs::path& file) {
    Picture seen;
    GdkPixbuf* image = gdk_pixbuf_new_from_file(file.c_str(), nullptr);
    if (!image) return seen;
    seen.width = gdk_pixbuf_get_width(image);
    seen.height = gdk_pixbuf_get_height(image);
    seen.alpha = gdk_pixbuf_get_has_alpha(image);
    const int channels = gdk_pixbuf_get_n_channels(image), stride = gdk_pixbuf_get_rowstride(image);
    const guchar* pixels = gdk_pixbuf_read_pixels(image);
    for (int y = 0; y < seen.height; ++y)
        for (int x = 0; x < seen.width; ++x)
            for (int c = 0; c < channels && c < 4; ++c) seen.mean[c] += pixels[y * stride + x * channels + c];
    for (auto& mean : seen.mean) mean /= static_cast<double>(seen.width) * seen.height;
    g_object_unref(image);
    return seen;
}

class Installed : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        home = new test_support::TemporaryFolder("quenda-install");
        prefix = home->path() / "prefix";
        installed = new ::testing::AssertionResult(install_into(prefix));
    }
    static void TearDownTestSuite() {
        delete installed;
        delete home;
    }
    void SetUp() override { ASSERT_TRUE(*installed); }

    static platform::AppConfig config() {
        auto config = quenda::app_config();
        EXPECT_TRUE(config) << config.error();
        return config ? *config : platform::AppConfig{};
    }

    static inline test_support::TemporaryFolder* home = nullptr;
    static inline fs::path prefix;
    static inline ::testing::AssertionResult* installed = nullptr;
};

TEST_F(Installed, TheProgramLiesBesideItsFilesAndALinkInBinStartsIt) {
    const fs::path program = prefix / "lib/quenda/quenda";
    EXPECT_EQ(read_file(program), read_file(INSTALL_BUILT_PROGRAM));
    struct stat info {};
    ASSERT_EQ(::stat(program.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0111, 0111u) << "everyone may run it";
    // What it reads beside itself.
    EXPECT_EQ(read_file(prefix / "lib/quenda/assets/quenda-script.min.js"),
              read_file(fs::path(QUENDA_SOURCE_DIR) / "assets/quenda-script.min.js"));
    EXPECT_EQ(read_file(prefix / "lib/quenda/icons/icon.ico"), read_file(fs::path(QUENDA_SOURCE_DIR) / "assets/icons/icon.ico"));
#ifdef INSTALL_BUILT_PAGE_MODULE
    // The module the own pages' web process loads, alone in its folder (every module there is loaded).
    EXPECT_EQ(read_file(prefix / "lib/quenda/page-extensions/libquenda_page_events.so"), read_file(INSTALL_BUILT_PAGE_MODULE));
    EXPECT_EQ(std::distance(fs::directory_iterator(prefix / "lib/quenda/page-extensions"), fs::directory_iterator()), 1);
#endif

    // bin/quenda is a relative link, so a prefix that is moved (or staged with DESTDIR) still works.
    const fs::path link = prefix / "bin/quenda";
    ASSERT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::read_symlink(link).is_relative()) << fs::read_symlink(link);
    EXPECT_EQ(fs::canonical(link), fs::canonical(program));
}

TEST_F(Installed, TheMenuEntryCarriesTheConfigurationsNameCommentIconAndCategories) {
    const auto c = config();
    const fs::path entry = prefix / "share/applications" / (c.package.package_name + ".desktop");
    ASSERT_TRUE(fs::exists(entry));
    auto keys = desktop_entry_keys(read_file(entry));
    EXPECT_EQ(keys["Type"], "Application");
    EXPECT_EQ(keys["Name"], c.product_name);
    EXPECT_EQ(keys["Comment"], c.bundle_comment);
    EXPECT_EQ(keys["Icon"], c.package.package_name);
    std::string categories;
    for (const auto& category : c.bundle_categories) categories += category + ";";
    EXPECT_EQ(keys["Categories"], categories);
    // It starts the installed program through its link.
    EXPECT_EQ(keys["Exec"], "\"" + (prefix / "bin/quenda").string() + "\"");
    EXPECT_EQ(keys["Terminal"], "false");

    test_support::ChildProcess validate({{"/usr/bin/desktop-file-validate", entry.string()}, {}, {}, true});
    validate.read_to_end();
    EXPECT_EQ(validate.exit_code(), 0) << validate.output() << validate.errors();
    EXPECT_EQ(validate.output() + validate.errors(), "") << "the entry draws warnings";
}

TEST_F(Installed, IconsInEverySizeTheBundleListsAreTheLogoScaled) {
    const auto logo = picture(fs::path(QUENDA_SOURCE_DIR) / "ui/public/quenda.png");
    ASSERT_GT(logo.width, 0);
    // The bundle's sizes, in the icon theme's folders (128x128@2x is a 256-pixel image for
    // screens at twice the scale).
    const std::vector<std::pair<std::string, int>> sizes = {
        {"32x32", 32}, {"128x128", 128}, {"128x128@2", 256}, {"256x256", 256}, {"256x256@2", 512}};
    const std::string name = config().package.package_name + ".png";
    for (const auto& [folder, pixels] : sizes) {
        SCOPED_TRACE(folder);
        const auto icon = picture(prefix / "share/icons/hicolor" / folder / "apps" / name);
        EXPECT_EQ(icon.width, pixels);
        EXPECT_EQ(icon.height, pixels);
        EXPECT_TRUE(icon.alpha) << "the logo's transparent corners stay transparent";
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(icon.mean[c], logo.mean[c], 6.0) << "channel " << c;
    }
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(prefix / "share/icons"))
        files += entry.is_regular_file();
    EXPECT_EQ(files, sizes.size()) << "only the sizes the bundle lists";
}

// The updater, with the installed link as the program it runs from, replaces the installed
// program in its own folder: the link then starts the new one.
class UpdateOfTheInstalledProgram : public UpdaterFixture {
public:
    fs::path program_file() override {
        prefix_ = folder_ / "prefix";
        installed_ = install_into(prefix_);
        return prefix_ / "bin/quenda";
    }

    fs::path prefix_;
    ::testing::AssertionResult installed_ = ::testing::AssertionFailure();
};

TEST_F(UpdateOfTheInstalledProgram, ReplacesTheProgramTheLinkStarts) {
    ASSERT_TRUE(installed_);
    server_.route("/quenda", {200, package_});
    publish("1.5.0", minisign_sign(keys_, package_file_, false));
    start();
    auto answer = check_and_install();
    ASSERT_TRUE(answer.answer.resolved) << answer.answer.message;

    const fs::path program = prefix_ / "lib/quenda/quenda";
    EXPECT_EQ(read_file(program), package_);
    EXPECT_EQ(read_file(prefix_ / "bin/quenda"), package_);
    EXPECT_TRUE(fs::is_symlink(prefix_ / "bin/quenda")) << "the link stays a link";
    struct stat info {};
    ASSERT_EQ(::stat(program.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0755u) << "the installed program's mode is kept";
    // Its files beside it are untouched and nothing is left over.
    EXPECT_EQ(read_file(prefix_ / "lib/quenda/assets/quenda-script.min.js"),
              read_file(fs::path(QUENDA_SOURCE_DIR) / "assets/quenda-script.min.js"));
    expect_no_leftovers();
}

}  // namespace
