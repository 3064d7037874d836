// The store file loader on any file: what it takes is a JSON object no deeper than the limit,
// and what it refuses is moved aside byte for byte, so nothing of the user's is ever lost.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../fuzz_check.hpp"
#include "store/store_file.hpp"

namespace fs = std::filesystem;

namespace {

fs::path folder() {
    static const fs::path made = [] {
        fs::path path = fs::temp_directory_path() / ("quenda-fuzz-store-" + std::to_string(::getpid()));
        fs::create_directories(path);
        return path;
    }();
    return made;
}

std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const fs::path file = folder() / ".quenda.bin";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    auto loaded = plugins::store::load_store_file(file);
    FUZZ_CHECK(!loaded.save_refusal, "a file in a writable folder could not be moved aside");
    FUZZ_CHECK(loaded.entries.is_object(), "the store is not a JSON object");
    FUZZ_CHECK(fuzz::json_depth(loaded.entries) <= platform::max_json_depth, "the store took a value nested too deeply");

    std::size_t aside = 0;
    for (const auto& entry : fs::directory_iterator(folder())) {
        if (entry.path() == file) continue;
        ++aside;
        FUZZ_CHECK(read_all(entry.path()) == bytes, "the file moved aside differs from the file that was refused");
        fs::remove(entry.path());
    }
    if (fs::exists(file)) {
        FUZZ_CHECK(aside == 0, "a file was moved aside and kept too");
        auto again = platform::parse_json_text(loaded.entries.dump());
        FUZZ_CHECK(again && *again == loaded.entries, "the store's entries do not read back as they were");
        fs::remove(file);
    } else {
        FUZZ_CHECK(aside == 1, "a refused file was not kept aside");
        FUZZ_CHECK(loaded.entries.empty(), "a refused file left entries behind");
    }
    return 0;
}
