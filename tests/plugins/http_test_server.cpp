/*
 * Registers the routes listed in the header on a new loopback server: fixed replies by exact path,
 * computed replies by path or prefix, and replies that stall. The routes are set up in the
 * constructor, so they are in place before a test can call url() or send a request.
 */
#include "http_test_server.hpp"

#include <sstream>

namespace plugin_tests {

using test_support::HttpReply;
using test_support::HttpRequest;

HttpTestServer::HttpTestServer() {
    route("/hello", HttpReply{200, "hello, world", {"X-Test: yes", "Content-Type: text/plain; charset=utf-8"}});
    route_prefix("/status/", [](const HttpRequest& request) {
        // The 8 characters dropped are "/status/", so "/status/404" leaves "404" as both the
        // status and the body text; a non-numeric tail makes std::stoi throw.
        std::string code = request.path().substr(8);
        return HttpReply{std::stoi(code), "status " + code};
    });
    route("/redirect", HttpReply{302, "moved", {"Location: /hello"}});
    // The chain's Location is an absolute URL built by url(), while /redirect uses a relative one,
    // so one exchange exercises both kinds.
    route("/redirect-chain", HttpReply{301, "", {"Location: " + url("/redirect")}});
    route("/redirect-file", HttpReply{302, "", {"Location: file:///etc/passwd"}});
    route("/echo", [](const HttpRequest& request) {
        std::string body = request.method + "\n";
        std::istringstream names(request.header("X-Echo-Headers").value_or(""));
        // Each comma-separated name becomes a line "Name: value", with "-" for a header the
        // request lacks, so a test can assert that a header was not sent.
        for (std::string name; std::getline(names, name, ',');) body += name + ": " + request.header(name).value_or("-") + "\n";
        return HttpReply{200, body + "\n" + request.body};
    });
    HttpReply stall;
    // silent with hold_open reads the request and keeps the connection open without a reply, so
    // only a cancel or a deadline ends the client's wait.
    stall.silent = true;
    stall.hold_open = true;
    route("/stall", stall);
    HttpReply stall_body{200, "0123456789" + std::string(990, '.')};
    // Only the first 10 of the 1000 announced bytes ("0123456789") go out, so the head arrives but
    // the body never completes.
    stall_body.cut_after = 10;
    stall_body.hold_open = true;
    route("/stall-body", stall_body);
}

}  // namespace plugin_tests
