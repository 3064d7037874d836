// A second program that opens a store file the way the application does, for tests that check
// what one process leaves on disk for the next.
//   store_helper <path> dump               prints the store's entries as one JSON object
//   store_helper <path> set <key> <json>   sets one key and saves
//   store_helper <path> count <key>        sets the key to the number after the one it holds,
//                                          saves, prints "saved <n>" once the save has been
//                                          answered, and goes on until it is killed
// Exit code 0 on success; a rejected call prints its text on standard error and gives 1.

#include <iostream>

#include "headless/headless.hpp"
#include "plugins/plugins.hpp"

using platform::Json;

namespace {

platform::CallAnswer call(platform::headless::TestApp& app, const std::string& command, Json args) {
    return app.backend().call_from_page("main", command, std::move(args)).get().answer;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: store_helper <path> dump | set <key> <json> | count <key>\n";
        return 2;
    }
    std::string path = argv[1], mode = argv[2];
    platform::headless::TestApp::Options options;
    options.plugins = {plugins::store_plugin()};
    platform::headless::TestApp app(options, platform::headless::test_context());
    if (!app.started()) return 1;

    auto opened = call(app, "store:create_store", {{"path", path}});
    if (!opened.resolved) return std::cerr << opened.message << "\n", 1;
    Json rid = opened.value;

    if (mode == "dump" && argc == 3) {
        auto entries = call(app, "store:entries", {{"rid", rid}});
        if (!entries.resolved) return std::cerr << entries.message << "\n", 1;
        Json object = Json::object();
        for (const auto& entry : entries.value) object[entry[0].get<std::string>()] = entry[1];
        std::cout << object.dump() << std::endl;
        return 0;
    }
    if (mode == "set" && argc == 5) {
        Json value = Json::parse(argv[4], nullptr, false);
        if (value.is_discarded()) return std::cerr << "not JSON: " << argv[4] << "\n", 2;
        for (auto [command, args] : {std::pair{"store:set", Json{{"rid", rid}, {"key", argv[3]}, {"value", value}}},
                                     std::pair{"store:save", Json{{"rid", rid}}}}) {
            auto answer = call(app, command, args);
            if (!answer.resolved) return std::cerr << answer.message << "\n", 1;
        }
        return 0;
    }
    if (mode == "count" && argc == 4) {
        auto held = call(app, "store:get", {{"rid", rid}, {"key", argv[3]}});
        if (!held.resolved) return std::cerr << held.message << "\n", 1;
        long long n = held.value[0].is_number_integer() ? held.value[0].get<long long>() : 0;
        for (;;) {
            ++n;
            for (auto [command, args] : {std::pair{"store:set", Json{{"rid", rid}, {"key", argv[3]}, {"value", n}}},
                                         std::pair{"store:save", Json{{"rid", rid}}}}) {
                auto answer = call(app, command, args);
                if (!answer.resolved) return std::cerr << answer.message << "\n", 1;
            }
            std::cout << "saved " << n << std::endl;
        }
    }
    std::cerr << "usage: store_helper <path> dump | set <key> <json> | count <key>\n";
    return 2;
}
