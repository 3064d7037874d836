#pragma once
// The interface's servers on 127.0.0.1 for desktop tests and benchmarks that show the real home
// screen: an image server with the four wallpapers ("/quenda-bg-<n>.jpg"), the fallback tile
// image ("/quenda.png") and a site icon for every host ("/<host>?time=..."), each icon in a colour
// of its own; the API and download paths answer 404, so the interface takes its built-in
// catalogue. Images are drawn when first asked for.

#include <map>
#include <mutex>
#include <string>

#include "test_support/loopback_http_server.hpp"

namespace e2e {

class ImageServer {
public:
    ImageServer();

    std::string origin() const { return server_.origin(); }
    // How many requests asked for the path (without the query).
    int hits(const std::string& path) const { return server_.hits(path); }

private:
    std::string image(const std::string& path);

    std::mutex mutex_;
    std::map<std::string, std::string> drawn_;  // by path
    // Last: it goes first, so that no answer is made from images that are gone.
    test_support::LoopbackHttpServer server_;
};

}  // namespace e2e
