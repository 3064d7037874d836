#pragma once
// The loopback HTTP server with the routes of the HTTP plug-in's tests:
//   /hello            200 "hello, world", with "X-Test: yes" and a text content type
//   /status/<code>    that status, body "status <code>"
//   /redirect         302 to /hello;  /redirect-chain 301 to /redirect
//   /redirect-file    302 to file:///etc/passwd
//   /echo             200; the body is the method, a line feed, the request headers named in
//                     "X-Echo-Headers" (comma-separated) one per line, a line feed and the body
//   /stall            reads the request and sends nothing until the server stops
//   /stall-body       sends a head announcing 1000 bytes, 10 of them, then nothing

#include "test_support/loopback_http_server.hpp"

namespace plugin_tests {

class HttpTestServer : public test_support::LoopbackHttpServer {
public:
    HttpTestServer();
};

}  // namespace plugin_tests
