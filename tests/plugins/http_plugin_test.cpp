// The HTTP plug-in against a real server on 127.0.0.1: status, headers, body, redirects,
// methods and bodies, cancelling a stalled request, and the HTTP scope.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <chrono>

#include "http_test_server.hpp"
#include "plugin_app.hpp"
#include "test_support/base64.hpp"

using namespace plugin_tests;
using test_support::decode_base64;
using test_support::encode_base64;
using test_support::HttpReply;

namespace {

// Members are built in declaration order and destroyed in reverse, so app_ goes away before the
// server it may still be talking to.
class HttpPlugin : public ::testing::Test {
protected:
    // Creates a request and answers with its rid; page "main" is the local page unless another is
    // named.
    Json fetch(Json request, const std::string& page = "main") { return app_.value("http:fetch", std::move(request), page); }
    Json send(const Json& rid) { return app_.value("http:fetch_send", {{"rid", rid}}); }
    // The body comes back as Base64. A failed decode fails the test and returns "", so later
    // checks still run.
    std::string body(const Json& rid) {
        Json encoded = app_.value("http:fetch_read_body", {{"rid", rid}});
        auto bytes = encoded.is_string() ? decode_base64(encoded.get<std::string>()) : std::nullopt;
        EXPECT_TRUE(bytes) << encoded.dump();
        return bytes.value_or("");
    }
    // The whole exchange of a page's fetch(): the head, then the body.
    std::pair<Json, std::string> get(const std::string& url) {
        Json rid = fetch({{"method", "GET"}, {"url", url}});
        Json head = send(rid);
        return {head, body(rid)};
    }

    TemporaryHomes homes_;
    HttpTestServer server_;
    PluginApp app_;
};

// Headers as the page sends them: a list of [name, value] pairs.
Json pairs(std::vector<std::pair<std::string, std::string>> list) {
    // Each pair becomes a two-element JSON array, the form the plug-in expects for headers.
    Json headers = Json::array();
    for (auto& [name, value] : list) headers.push_back(Json::array({name, value}));
    return headers;
}

// Finds the first header whose name matches exactly, case included, and gives null when there is
// none.
Json header(const Json& head, const std::string& name) {
    for (const auto& pair : head["headers"])
        if (pair[0].get<std::string>() == name) return pair[1];
    return nullptr;
}

// `size` bytes of `fill` in gzip form, made a mebibyte at a time.
std::string gzip_of(std::size_t size, char fill) {
    z_stream stream{};
    // A window of 15 + 16 makes zlib write a gzip wrapper instead of a zlib one, which
    // Content-Encoding: gzip needs.
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY), Z_OK);
    // The same 1 MiB piece is fed again and again, so making a 256 MiB body never holds more than
    // one piece and the output.
    const std::string piece(1u << 20, fill);
    std::string out;
    char buffer[1 << 16];
    // Each round feeds min(left, 1 MiB) bytes, and the last round asks for Z_FINISH. For 6000
    // bytes that is one round with left 0; for 256 MiB it is 256 rounds.
    for (std::size_t left = size;;) {
        std::size_t now = std::min(left, piece.size());
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
        stream.avail_in = static_cast<uInt>(now);
        left -= now;
        int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int status;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof buffer;
            status = deflate(&stream, flush);
            // Output is drained 64 KiB at a time; a full buffer means deflate may have more, so
            // the loop runs until it leaves room.
            out.append(buffer, sizeof buffer - stream.avail_out);
        } while (stream.avail_out == 0);
        if (status == Z_STREAM_END || left == 0) break;
    }
    deflateEnd(&stream);
    return out;
}

// ru_maxrss is the peak resident size in kibibytes on Linux; it never falls, so a difference of
// two readings shows how far the peak grew between them.
long peak_memory_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST_F(HttpPlugin, AnswersStatusHeadersUrlAndBody) {
    Json rid = fetch({{"method", "GET"}, {"url", server_.url("/hello")}, {"headers", Json::array()}, {"body", nullptr}});
    // The rid is an unsigned integer that names the request in every later call.
    ASSERT_TRUE(rid.is_number_unsigned());
    auto sent = app_.call("http:fetch_send", {{"rid", rid}});
    ASSERT_TRUE(sent.answer.resolved) << sent.answer.message;
    // on_loop_thread records where the send ran; the transfer must happen off the event loop.
    EXPECT_FALSE(sent.on_loop_thread) << "the transfer must not run on the event loop";
    Json head = sent.answer.value;
    EXPECT_EQ(head["status"], 200);
    EXPECT_EQ(head["statusText"], "OK");
    EXPECT_EQ(head["url"], server_.url("/hello"));
    // The head carries the rid back, alongside status, statusText, url and headers.
    EXPECT_EQ(head["rid"], rid);
    EXPECT_EQ(header(head, "X-Test"), "yes");
    EXPECT_EQ(header(head, "Content-Type"), "text/plain; charset=utf-8");
    EXPECT_EQ(body(rid), "hello, world");

    // Any status is an answer, not a failure.
    auto [missing, missing_body] = get(server_.url("/status/404"));
    EXPECT_EQ(missing["status"], 404);
    EXPECT_EQ(missing["statusText"], "Not Found");
    EXPECT_EQ(missing_body, "status 404");
    auto [error, error_body] = get(server_.url("/status/500"));
    EXPECT_EQ(error["status"], 500);
}

TEST_F(HttpPlugin, FollowsRedirectsAndReportsTheFinalUrl) {
    auto [head, text] = get(server_.url("/redirect-chain"));
    EXPECT_EQ(head["status"], 200);
    EXPECT_EQ(head["url"], server_.url("/hello"));
    EXPECT_EQ(header(head, "X-Test"), "yes") << "the headers are the final response's";
    // The Location of the earlier 301 and 302 replies is not among the final headers.
    EXPECT_EQ(header(head, "Location"), nullptr);
    EXPECT_EQ(text, "hello, world");
    // One hit per path shows that each redirect was followed once and nothing was retried.
    EXPECT_EQ(server_.hits("/redirect-chain"), 1);
    EXPECT_EQ(server_.hits("/redirect"), 1);
    EXPECT_EQ(server_.hits("/hello"), 1);
}

TEST_F(HttpPlugin, SendsTheMethodHeadersAndBodyThePageGives) {
    // The echo route prints these headers, "-" for each one not sent.
    const std::string echo_names = "Content-Type,X-Custom,User-Agent,Expect";
    Json rid = fetch({{"method", "POST"},
                      {"url", server_.url("/echo")},
                      {"headers", pairs({{"X-Echo-Headers", echo_names}, {"X-Custom", "a b"}})},
                      {"body", encode_base64(std::string("{\"url\":\"https://a.example\"}"))}});
    send(rid);
    // "-" for Content-Type and Expect shows the client added neither; User-Agent shows the default
    // one.
    EXPECT_EQ(body(rid), "POST\nContent-Type: -\nX-Custom: a b\nUser-Agent: Quenda-Test/1.4.8\nExpect: -\n\n"
                         "{\"url\":\"https://a.example\"}")
        << "no content type or expectation of the client's own, a default user agent";

    // The explicit length of 9 keeps the leading NUL byte.
    std::string binary("\x00\xff\x10 bytes", 9);
    rid = fetch({{"method", "PUT"},
                 {"url", server_.url("/echo")},
                 {"headers", pairs({{"X-Echo-Headers", "Content-Type,User-Agent"},
                                    {"content-type", "application/octet-stream"},
                                    {"User-Agent", "custom/1"}})},
                 {"body", encode_base64(binary)}});
    send(rid);
    EXPECT_EQ(body(rid), "PUT\nContent-Type: application/octet-stream\nUser-Agent: custom/1\n\n" + binary);

    rid = fetch({{"method", "DELETE"}, {"url", server_.url("/echo")}});
    send(rid);
    // With no headers or body given, the echo holds only the method line and an empty line.
    EXPECT_EQ(body(rid), "DELETE\n\n");
}

TEST_F(HttpPlugin, CancelStopsAStalledRequestAtOnce) {
    // Stalled before any answer: the waiting send is rejected.
    Json rid = fetch({{"method", "GET"}, {"url", server_.url("/stall")}});
    // call_from_page returns a future, so the test can act while the send is still blocked.
    auto sending = app_.backend().call_from_page("main", "http:fetch_send", {{"rid", rid}});
    while (server_.hits("/stall") == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Still pending after 100 ms shows that the send is really stalled.
    EXPECT_EQ(sending.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    EXPECT_EQ(app_.value("http:fetch_cancel", {{"rid", rid}}), nullptr);
    // The 5 s bound turns a cancel that does not end the send into a test failure instead of a
    // hang.
    ASSERT_EQ(sending.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "cancel did not end the send";
    auto sent = sending.get();
    EXPECT_FALSE(sent.answer.resolved);
    EXPECT_EQ(sent.answer.message, "request cancelled");

    // Stalled in the middle of the body: the head is answered, the body read is rejected.
    rid = fetch({{"method", "GET"}, {"url", server_.url("/stall-body")}});
    Json head = send(rid);
    EXPECT_EQ(head["status"], 200) << "the head arrives before the body";
    // The body read now blocks after the 10 bytes the route sends.
    auto reading = app_.backend().call_from_page("main", "http:fetch_read_body", {{"rid", rid}});
    EXPECT_EQ(reading.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    app_.value("http:fetch_cancel", {{"rid", rid}});
    ASSERT_EQ(reading.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(reading.get().answer.message, "request cancelled");

    // The request is gone; cancelling again is harmless.
    EXPECT_EQ(app_.rejection("http:fetch_send", {{"rid", rid}}), "request " + rid.dump() + " not found");
    EXPECT_EQ(app_.value("http:fetch_cancel", {{"rid", rid}}), nullptr);
}

TEST_F(HttpPlugin, RefusesWhatTheScopeDoesNotAdmit) {
    // Every scheme here is outside http and https and is refused when the request is created.
    for (const std::string url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "data:text/plain,hi", "ws://127.0.0.1/",
                                  "javascript:alert(1)"}) {
        std::string text = app_.rejection("http:fetch", {{"method", "GET"}, {"url", url}});
        EXPECT_TRUE(text.starts_with("url not allowed on the configured scope: ")) << url << ": " << text;
    }
    EXPECT_NE(app_.rejection("http:fetch", {{"method", "GET"}, {"url", "not a url"}}).find("invalid URL"),
              std::string::npos);

    // A redirect may not lead out of http and https either.
    Json rid = fetch({{"method", "GET"}, {"url", server_.url("/redirect-file")}});
    // The redirect to file: is only seen during the send, so it fails there with the send error's
    // prefix.
    std::string text = app_.rejection("http:fetch_send", {{"rid", rid}});
    EXPECT_TRUE(text.starts_with("error sending request for url (" + server_.url("/redirect-file") + ")")) << text;
}

TEST_F(HttpPlugin, RemotePagesCannotUseIt) {
    app_.add_remote_page("site", "https://example.com/");
    for (const char* command : {"http:fetch", "http:fetch_send", "http:fetch_read_body", "http:fetch_cancel"}) {
        // One argument object carries every key that any of the four commands reads, so each
        // refusal tests the page's permission, not its arguments.
        std::string text = app_.rejection(command, {{"method", "GET"}, {"url", server_.url("/hello")}, {"rid", 1}}, "site");
        EXPECT_FALSE(text.empty()) << command;
    }
    // No request reached the server, so the refusals came before any transfer.
    EXPECT_EQ(server_.hits("/hello"), 0);
}

TEST_F(HttpPlugin, RejectsBadRequestsAndFailedConnections) {
    struct Case {
        Json request;
        const char* text;
    } cases[] = {
        {{{"url", server_.url("/hello")}, {"headers", pairs({{"X-A", "a\r\nX-Injected: 1"}})}}, "line breaks are not allowed"},
        {{{"url", server_.url("/hello")}, {"headers", pairs({{"Bad Name", "x"}})}}, "invalid header name"},
        {{{"url", server_.url("/hello")}, {"headers", Json::parse(R"([["only-a-name"]])")}}, "[name, value] pairs"},
        {{{"url", server_.url("/hello")}, {"method", "GET /x"}}, "invalid HTTP method"},
        {{{"url", server_.url("/hello")}, {"body", "not base64!"}}, "Base64"},
        {{{"method", "GET"}}, "missing required key url"},
    };
    for (auto& c : cases) {
        std::string text = app_.rejection("http:fetch", c.request);
        EXPECT_NE(text.find(c.text), std::string::npos) << c.request.dump() << ": " << text;
    }

    // A port where nothing listens: the send fails with the reason.
    int closed_port;
    {
        HttpTestServer gone;
        closed_port = gone.port();
    }
    std::string url = "http://127.0.0.1:" + std::to_string(closed_port) + "/";
    Json rid = fetch({{"url", url}});
    std::string text = app_.rejection("http:fetch_send", {{"rid", rid}});
    EXPECT_TRUE(text.starts_with("error sending request for url (" + url + "): ")) << text;

    // One send per request; reading the body gives the request back.
    rid = fetch({{"url", server_.url("/hello")}});
    // The body can only be read after a send; afterwards only one send is allowed, and reading the
    // body removes the request.
    EXPECT_EQ(app_.rejection("http:fetch_read_body", {{"rid", rid}}), "request " + rid.dump() + " was not sent");
    send(rid);
    EXPECT_EQ(app_.rejection("http:fetch_send", {{"rid", rid}}), "request " + rid.dump() + " was sent already");
    body(rid);
    EXPECT_EQ(app_.rejection("http:fetch_read_body", {{"rid", rid}}), "request " + rid.dump() + " not found");
}

}  // namespace

TEST_F(HttpPlugin, EndsAnExchangeAtItsDeadline) {
    // At one byte every 100 ms, 1000 bytes would take about 100 s, far past the 800 ms deadline.
    HttpReply trickle{200, std::string(1000, 'x')};
    trickle.trickle = std::chrono::milliseconds(100);
    server_.route("/trickle", trickle);

    // A server that takes the request and never answers, and one that sends its body a byte
    // every tenth of a second: both end at the deadline with its reason, not when they please.
    for (const std::string path : {"/stall", "/trickle"}) {
        auto started = std::chrono::steady_clock::now();
        // timeout is in milliseconds and covers the whole exchange, head and body.
        Json rid = fetch({{"url", server_.url(path)}, {"timeout", 800}});
        auto sending = app_.backend().call_from_page("main", "http:fetch_send", {{"rid", rid}});
        ASSERT_EQ(sending.wait_for(std::chrono::seconds(10)), std::future_status::ready) << path << ": no deadline";
        auto sent = sending.get();
        platform::CallAnswer answer = sent.answer;
        // For /trickle the head can arrive in time, and then the deadline ends the body read
        // instead.
        if (answer.resolved) {  // the head came in time; the body did not
            auto reading = app_.backend().call_from_page("main", "http:fetch_read_body", {{"rid", rid}});
            ASSERT_EQ(reading.wait_for(std::chrono::seconds(10)), std::future_status::ready) << path << ": no deadline";
            answer = reading.get().answer;
        }
        EXPECT_FALSE(answer.resolved) << path;
        // Both the stall and the trickle fail with the same message, which names the timeout.
        EXPECT_EQ(answer.message, "error sending request for url (" + server_.url(path) + "): no complete answer within 800 ms")
            << path;
        // Ending well under 5 s shows that the deadline, not the server, ended the exchange.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << path;
    }

    // A deadline that a normal answer meets changes nothing.
    Json rid = fetch({{"url", server_.url("/hello")}, {"timeout", 5000}});
    EXPECT_EQ(send(rid)["status"], 200);
    EXPECT_EQ(body(rid), "hello, world");
}

TEST_F(HttpPlugin, RefusesABodyLargerThanItsCapAsDecoded) {
    // 256 MiB of zeros in a quarter of a mebibyte: without a cap on the decoded body it would
    // all be kept, and then once more as Base64.
    std::string bomb = gzip_of(256u << 20, '\0');
    ASSERT_LT(bomb.size(), 1u << 20);
    server_.route("/bomb", HttpReply{200, bomb, {"Content-Encoding: gzip", "Content-Type: application/json"}});
    long memory_before = peak_memory_kib();
    Json rid = fetch({{"url", server_.url("/bomb")}});
    auto sending = app_.backend().call_from_page("main", "http:fetch_send", {{"rid", rid}});
    ASSERT_EQ(sending.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    platform::CallAnswer answer = sending.get().answer;
    if (answer.resolved) answer = app_.call("http:fetch_read_body", {{"rid", rid}}).answer;
    EXPECT_FALSE(answer.resolved);
    // The default cap is 32u << 20, that is 33554432 bytes, counted after decoding.
    EXPECT_EQ(answer.message, "error reading the body of url (" + server_.url("/bomb") + "): the body is larger than " +
                                  std::to_string(32u << 20) + " bytes");
    // Growth of the peak under 128 MiB (128 * 1024 KiB) shows the 256 MiB body was never held
    // whole.
    EXPECT_LT(peak_memory_kib() - memory_before, 128 * 1024) << "KiB more at the peak";

    // A page may ask for less; the cap counts the decoded bytes, compressed or not.
    const std::string text = "[" + std::string(5000, ' ') + "]";
    server_.route("/small.gz", HttpReply{200, gzip_of(6000, 'a'), {"Content-Encoding: gzip"}});
    server_.route("/plain", HttpReply{200, text});
    struct Case {
        std::string path;
        Json cap;
        bool refused;
    } cases[] = {
        {"/small.gz", 5999, true},  {"/small.gz", 6000, false}, {"/plain", 5001, true},
        {"/plain", 5002, false},    {"/plain", nullptr, false},
    };
    for (const auto& c : cases) {
        Json request = {{"url", server_.url(c.path)}};
        // maxBodySize is only set when the case gives one, so the null case tests the default.
        if (!c.cap.is_null()) request["maxBodySize"] = c.cap;
        rid = fetch(request);
        auto exchange = app_.call("http:fetch_send", {{"rid", rid}});
        if (exchange.answer.resolved) exchange = app_.call("http:fetch_read_body", {{"rid", rid}});
        EXPECT_EQ(!exchange.answer.resolved, c.refused) << c.path << " " << c.cap << ": " << exchange.answer.message;
        if (c.refused)
            EXPECT_NE(exchange.answer.message.find("the body is larger than " + c.cap.dump() + " bytes"), std::string::npos);
        else
            EXPECT_EQ(decode_base64(exchange.answer.value.get<std::string>()).value_or("").size(), c.path == "/plain" ? 5002u : 6000u);
    }
}

TEST_F(HttpPlugin, RefusesLimitsThatAreNotWholeNumbersAboveZero) {
    for (const char* key : {"timeout", "maxBodySize"}) {
        // Zero, a negative number, a fraction, a numeric string and a boolean are each refused
        // with the same message.
        for (Json value : {Json(0), Json(-5), Json(1.5), Json("100"), Json(true)}) {
            std::string text = app_.rejection("http:fetch", {{"url", server_.url("/hello")}, {key, value}});
            EXPECT_EQ(text, std::string(key) + " must be a whole number above 0") << value;
        }
    }
}
