#include "own_pages_engine.hpp"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace platform::gtk {

namespace {

constexpr const char* engine_options[] = {"JSC_useDFGJIT=false"};

struct Environment {
    char** source = nullptr;  // the array it was copied from
    std::vector<char*> entries;
};

// The host's environment with the options added. `environ` is pointed at this array for the
// length of one call instead of adding variables with `setenv`: another thread that reads the
// environment meanwhile (any library may call `getenv`) walks either array whole, while
// `setenv` may free the array it walks when it grows it. So no array another thread may have
// read is ever freed: a copy is made again only if the host's environment has become another
// array since (the host sets no variable once it runs).
char** environment_with_options() {
    static Environment* copy = nullptr;
    if (copy && copy->source == environ) return copy->entries.data();
    copy = new Environment{environ, {}};
    for (char** entry = environ; *entry; ++entry) copy->entries.push_back(*entry);
    for (const char* option : engine_options) {
        const std::string name(option, std::strchr(option, '=') - option);
        if (!std::getenv(name.c_str())) copy->entries.push_back(const_cast<char*>(option));
    }
    copy->entries.push_back(nullptr);
    return copy->entries.data();
}

}  // namespace

void load_own_page(WebKitWebView* view, const char* uri) {
    // The loop's thread is the only one of the host's that points `environ` elsewhere, and WebKit
    // starts web processes on it only, each inside a load of its own: no other process starts
    // while the options are in the environment.
    char** host = environ;
    environ = environment_with_options();
    webkit_web_view_load_uri(view, uri);
    environ = host;
}

}  // namespace platform::gtk
