// The HTTP plug-in's reader of a request ("fetch": url, method, headers, body) on any arguments,
// in a fresh headless application; nothing is sent. Every call is answered once, with a reason
// when refused; a request that is kept has an address within the HTTP scope that reads back as
// itself, a method that is one token, and headers that cannot end their line.
//
// Inputs: calls as plugin_call.hpp reads them; only "fetch" is made, the other lines are skipped:
//   fetch {"url":"https://example.com/","method":"POST","headers":[["a","b"]],"body":"AAE="}

#include <cstdint>
#include <string>

#include "../fuzz_check.hpp"
#include "../plugin_call.hpp"
#include "http/http_request.hpp"
#include "platform/grants.hpp"
#include "platform/resources.hpp"
#include "platform/url.hpp"
#include "plugins/plugins.hpp"

namespace {

bool ends_no_line(const std::string& text) { return text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos; }

// The program's HTTP scope: any http or https address, on any host and port.
platform::AppContext context_with_http_scope() {
    platform::AppContext context = platform::headless::test_context();
    auto grants = std::make_shared<platform::GrantTable>(*context.grants);
    grants->command_scopes.push_back({{"https://*/**", "https://*:*/**", "http://*/**", "http://*:*/**"}, {}});
    for (const char* operation : {"http:fetch", "http:fetch_cancel"}) {
        platform::Grant grant;
        grant.operation = operation;
        grant.windows = {"*"};
        grant.command_scope = grants->command_scopes.size() - 1;
        grants->grants.push_back(grant);
    }
    context.grants = grants;
    return context;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto calls = fuzz::read_calls(std::string_view(reinterpret_cast<const char*>(data), size), 4);
    if (calls.empty()) return 0;
    fuzz::private_home();
    platform::headless::TestApp::Options options;
    options.plugins = {plugins::http_plugin()};
    platform::headless::TestApp app(std::move(options), context_with_http_scope());
    FUZZ_CHECK(app.started().ok(), "the application did not start");
    auto& backend = app.backend();

    for (const auto& call : calls) {
        if (call.operation != "fetch") continue;
        const auto answer = fuzz::checked_call(backend, "main", "http:fetch", call.args);
        if (!answer.resolved) continue;
        FUZZ_CHECK(answer.value.is_number_unsigned(), "a request kept without a resource id");
        auto request = platform::resource_table(*app.started()).get<plugins::http::HttpRequest>(
            static_cast<platform::ResourceId>(answer.value.get<std::uint64_t>()));
        FUZZ_CHECK(request != nullptr, "the resource id names no request");
        const auto& spec = request->spec();
        auto url = platform::Url::parse(spec.url);
        FUZZ_CHECK(url && url->href() == spec.url, "a kept address does not read back as itself");
        FUZZ_CHECK(url->scheme() == "http" || url->scheme() == "https", "an address outside the HTTP scope was kept");
        FUZZ_CHECK(!spec.method.empty() && ends_no_line(spec.method) && spec.method.find_first_of(" :") == std::string::npos,
                   "a method that is not one token");
        for (const auto& [name, value] : spec.headers) {
            FUZZ_CHECK(!name.empty() && ends_no_line(name) && name.find_first_of(" :") == std::string::npos,
                       "a header name that is not one token");
            FUZZ_CHECK(ends_no_line(value), "a header value that ends its line");
        }
        fuzz::checked_call(backend, "main", "http:fetch_cancel", {{"rid", answer.value}});
    }
    backend.drain();
    app.stop();
    return 0;
}
