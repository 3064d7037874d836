// The HTTP plug-in ("http"): requests that the application's own pages make through the
// platform instead of the web view's network stack, so no cross-origin rule of the web view
// applies. Every URL must lie in the HTTP scope of the calling grant.
//
// Calls and answers (bytes travel as Base64 text):
//   fetch {method, url, headers: [[name, value], ...], body: base64 | null,
//          timeout?: ms, maxBodySize?: bytes}  -> rid
//                             timeout: deadline of the whole exchange; maxBodySize: cap on the
//                             decoded body (both at most the plug-in's own limits)
//   fetch_send {rid}       -> {status, statusText, headers: [[name, value], ...], url, rid}
//                             once the head of the final response has arrived (redirects followed)
//   fetch_read_body {rid}  -> base64 of the whole body; the request is then given back
//   fetch_cancel {rid}     -> null; waiting calls of the request are rejected with "request cancelled"
// A request that failed, was cancelled or whose body was read is gone from the resource table.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

#include "http_request.hpp"
#include "http_transfer.hpp"
#include "platform/app_builder.hpp"
#include "platform/base64.hpp"
#include "platform/grants.hpp"
#include "platform/runtime.hpp"
#include "platform/url.hpp"
#include "platform/utf8.hpp"
#include "plugins/plugins.hpp"
#include "shared/call_values.hpp"

namespace plugins {

namespace {

using platform::Call;
using platform::Json;
using http::HttpRequest;

// RFC 9110 token characters: what a method and a header name may hold.
bool is_token(std::string_view text) {
    if (text.empty()) return false;
    for (unsigned char c : text) {
        if (std::isalnum(c)) continue;
        if (std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) == std::string_view::npos) return false;
    }
    return true;
}

bool is_header_value(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// Whether the URL lies in the HTTP scope of the grants that admit this operation for this page.
bool in_scope(const Call& call, std::string_view operation, const std::string& url) {
    const auto& grants = platform::app_context(call.app()).grants;
    if (!grants) return false;
    auto decision = platform::check_grant(*grants, operation, call.source());
    return decision.allowed && platform::url_in_scopes(decision.scopes, url);
}

std::string scope_refusal(const std::string& url) { return "url not allowed on the configured scope: " + url; }

// An optional limit of the request (a deadline in milliseconds, a size in bytes): a whole number
// above 0; a value beyond the plug-in's own ceiling is taken as the ceiling. None when absent.
std::optional<platform::Result<std::uint64_t>> read_limit(const Json& args, const char* key, std::uint64_t ceiling) {
    if (!args.contains(key) || args[key].is_null()) return std::nullopt;
    const Json& value = args[key];
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > 0) return std::min(value.get<std::uint64_t>(), ceiling);
    if (value.is_number_integer() && value.get<std::int64_t>() > 0)
        return std::min(static_cast<std::uint64_t>(value.get<std::int64_t>()), ceiling);
    return platform::Result<std::uint64_t>(platform::make_error(std::string(key) + " must be a whole number above 0"));
}

platform::Result<http::RequestSpec> read_request(const Call& call) {
    const auto* args = std::get_if<Json>(&call.payload());
    auto url_arg = platform::read_call_arg<std::string>(call, "url");
    if (auto* error = std::get_if<platform::ArgError>(&url_arg)) return platform::make_error(error->text());
    http::RequestSpec spec;

    auto url = platform::Url::parse(std::get<std::string>(url_arg));
    if (!url) return platform::make_error("invalid URL " + platform::to_well_formed_utf8(std::get<std::string>(url_arg)) + ": " + url.error());
    spec.url = url->href();

    if (args->contains("method") && !(*args)["method"].is_null()) {
        const Json& method = (*args)["method"];
        if (!method.is_string() || !is_token(method.get<std::string>()))
            return platform::make_error("invalid HTTP method: " + platform::to_well_formed_utf8(method.dump(-1, ' ', false, Json::error_handler_t::replace)));
        spec.method = method.get<std::string>();
    }
    if (args->contains("headers") && !(*args)["headers"].is_null()) {
        const Json& headers = (*args)["headers"];
        if (!headers.is_array()) return platform::make_error("headers must be a list of [name, value] pairs");
        for (const Json& header : headers) {
            if (!header.is_array() || header.size() != 2 || !header[0].is_string() || !header[1].is_string())
                return platform::make_error("headers must be a list of [name, value] pairs");
            std::string name = header[0], value = header[1];
            if (!is_token(name)) return platform::make_error("invalid header name: " + platform::to_well_formed_utf8(name));
            if (!is_header_value(value))
                return platform::make_error("invalid value of header " + name + ": line breaks are not allowed");
            spec.headers.emplace_back(std::move(name), std::move(value));
        }
    }
    if (args->contains("body") && !(*args)["body"].is_null()) {
        const Json& body = (*args)["body"];
        auto bytes = body.is_string() ? platform::decode_base64(body.get<std::string>()) : std::nullopt;
        if (!bytes) return platform::make_error("body must be Base64 text");
        spec.body = std::move(*bytes);
    }
    if (auto deadline = read_limit(*args, "timeout", http::deadline_ceiling_ms)) {
        if (!*deadline) return platform::make_error(deadline->error());
        spec.deadline_ms = static_cast<long>(**deadline);
    }
    if (auto cap = read_limit(*args, "maxBodySize", http::body_size_ceiling)) {
        if (!*cap) return platform::make_error(cap->error());
        spec.max_body_size = static_cast<std::size_t>(**cap);
    }
    return spec;
}

std::string default_user_agent(const platform::AppHandle& app) {
    const auto& config = platform::app_context(app).config;
    std::string product = config.product_name.empty() ? "quenda" : config.product_name;
    for (char& c : product)
        if (!is_token(std::string_view(&c, 1))) c = '-';
    return product + "/" + config.version;
}

class HttpPlugin : public platform::Plugin {
public:
    std::string name() const override { return "http"; }

    platform::Status initialize(const platform::AppHandle&) override {
        http::initialize_transfers();
        return platform::Status::success();
    }

    bool handle_call(const std::string& operation, Call& call) override {
        if (operation == "fetch") {
            fetch(call);
            return true;
        }
        if (operation != "fetch_send" && operation != "fetch_read_body" && operation != "fetch_cancel") return false;

        auto rid_read = platform::value_or_reject(call, values::read_rid(call));
        if (!rid_read) return true;
        const platform::ResourceId rid = *rid_read;
        auto request = platform::resource_table(call.app()).get<HttpRequest>(rid);
        if (operation == "fetch_cancel") {
            // Cancelling a request that has ended (or was never made) leaves nothing to stop.
            if (request) request->cancel();
            resolve_call(std::move(call), nullptr);
            return true;
        }
        if (!request) {
            reject_call(std::move(call), "request " + std::to_string(rid) + " not found");
            return true;
        }
        if (!in_scope(call, "http:" + operation, request->spec().url)) {
            reject_call(std::move(call), scope_refusal(request->spec().url));
            return true;
        }
        if (operation == "fetch_read_body") {
            request->read_body(call);
            return true;
        }
        if (request->begin_send(call)) platform::spawn_blocking_task([request] { http::run_transfer(request); });
        return true;
    }

private:
    void fetch(Call& call) {
        auto spec = read_request(call);
        if (!spec) return reject_call(std::move(call), spec.error());
        if (!in_scope(call, "http:fetch", spec->url)) return reject_call(std::move(call), scope_refusal(spec->url));
        spec->default_user_agent = default_user_agent(call.app());
        auto request = std::make_shared<HttpRequest>(call.app(), std::move(*spec));
        auto rid = platform::resource_table(call.app()).add(request);
        request->set_rid(rid);
        resolve_call(std::move(call), rid);
    }
};

}  // namespace

platform::PluginPtr http_plugin() { return std::make_shared<HttpPlugin>(); }

}  // namespace plugins
