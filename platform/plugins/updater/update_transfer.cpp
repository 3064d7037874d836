/*
 * Runs blocking HTTP GETs through libcurl and checks addresses against a TransferPolicy before any
 * fetch. fetch_text and download_bytes both go through get, which validates the address and limits
 * libcurl to the policy's schemes for the first request and every redirect. get then streams the
 * body into a Transfer through receive. The first body piece, or the end of a transfer with no
 * body, triggers on_answer, which refuses a non-2xx status and reports the announced length. A
 * refusal recorded there is reported in place of libcurl's own error text.
 */
#include "update_transfer.hpp"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "platform/url.hpp"

namespace plugins {

namespace {

// libcurl's global setup must run once per process before any easy handle is made; call_once makes
// concurrent first callers wait for one initialisation.
void curl_ready() {
    static std::once_flag once;
    std::call_once(once, [] { ::curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Lets unique_ptr clean up the easy handle on every return path of get.
struct CurlDeleter {
    void operator()(CURL* curl) const { ::curl_easy_cleanup(curl); }
};

// State of one transfer, reached by receive through CURLOPT_WRITEDATA. answered makes on_answer
// run at most once. failure holds its reason when it refused the answer, so get can report that
// instead of the write error libcurl raises for it.
struct Transfer {
    CURL* curl = nullptr;
    std::vector<std::uint8_t> body;
    bool answered = false;
    std::string failure;
    const DownloadReports* reports = nullptr;
};

// Stays 0 when no response arrived.
long response_status(CURL* curl) {
    long status = 0;
    ::curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

// Called once the headers are in, before any body bytes are kept.
bool on_answer(Transfer& transfer) {
    // Set before the status check, so a refused answer is not judged again after curl_easy_perform
    // returns.
    transfer.answered = true;
    long status = response_status(transfer.curl);
    // Example: a 404 sets failure to "the server answered with HTTP status 404", and the false
    // return makes receive stop the transfer.
    if (status < 200 || status > 299) {
        transfer.failure = "the server answered with HTTP status " + std::to_string(status);
        return false;
    }
    if (transfer.reports && transfer.reports->started) {
        // Stays -1 when the server announced no length, and started then gets no value.
        curl_off_t length = -1;
        ::curl_easy_getinfo(transfer.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        transfer.reports->started(length >= 0 ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(length))
                                              : std::nullopt);
    }
    return true;
}

std::size_t receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    std::size_t length = size * count;
    // Returning 0, fewer bytes than were given, makes libcurl abort the transfer with a write
    // error.
    if (!transfer.answered && !on_answer(transfer)) return 0;
    transfer.body.insert(transfer.body.end(), data, data + length);
    if (transfer.reports && transfer.reports->chunk) transfer.reports->chunk(length);
    return length;
}

platform::Result<std::vector<std::uint8_t>> get(const std::string& address, const TransferPolicy& policy,
                                                const DownloadReports* reports, long* status_out) {
    // The address is refused before libcurl is touched; its serialised form is what gets fetched
    // and named in messages.
    auto checked = checked_address(address, policy);
    if (!checked) return platform::make_error(checked.error());
    curl_ready();
    std::unique_ptr<CURL, CurlDeleter> curl(::curl_easy_init());
    if (!curl) return platform::make_error("the HTTP client could not start");
    // The same list bounds redirects, so under an https policy a redirect to http fails instead of
    // being followed.
    const char* protocols = policy.allow_http ? "http,https" : "https";
    // Must outlive curl_easy_perform, which writes libcurl's message here on failure.
    char error_text[CURL_ERROR_SIZE] = {};
    Transfer transfer;
    transfer.curl = curl.get();
    transfer.reports = reports;
    ::curl_easy_setopt(curl.get(), CURLOPT_URL, checked->c_str());
    ::curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, protocols);
    ::curl_easy_setopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    ::curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
    ::curl_easy_setopt(curl.get(), CURLOPT_MAXREDIRS, 10L);
    ::curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    ::curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, 30L);
    // A server that stops sending without closing would otherwise hold the download forever.
    ::curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
    ::curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_TIME, 60L);
    ::curl_easy_setopt(curl.get(), CURLOPT_USERAGENT, policy.user_agent.c_str());
    ::curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, error_text);
    ::curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, receive);
    ::curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &transfer);

    CURLcode code = ::curl_easy_perform(curl.get());
    if (code != CURLE_OK) {
        // A refusal from on_answer, such as a non-2xx status, takes the place of the write error
        // libcurl reports for it.
        if (!transfer.failure.empty()) return platform::make_error(transfer.failure);
        // libcurl gives this code when the connection closed before the announced length had
        // arrived.
        if (code == CURLE_PARTIAL_FILE) {
            curl_off_t length = -1;
            ::curl_easy_getinfo(curl.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            return platform::make_error("the download of " + *checked + " ended early, after " +
                                        std::to_string(transfer.body.size()) + " of " + std::to_string(length) + " bytes");
        }
        // libcurl's specific message when it wrote one, otherwise the generic text for the code.
        std::string detail = error_text[0] ? error_text : ::curl_easy_strerror(code);
        return platform::make_error("could not fetch " + *checked + ": " + detail);
    }
    // A response with no body never reaches receive (a 204, for example), so its status is checked
    // and started is reported here.
    if (!transfer.answered && !on_answer(transfer)) return platform::make_error(transfer.failure);
    if (status_out) *status_out = response_status(curl.get());
    return std::move(transfer.body);
}

}  // namespace

// Example: an http endpoint gives allow_http true, an https one gives false, and an endpoint of
// any other scheme is an error.
platform::Result<TransferPolicy> policy_for_endpoint(std::string_view endpoint, std::string user_agent) {
    auto url = platform::Url::parse(endpoint);
    if (!url) return platform::make_error("the update endpoint \"" + std::string(endpoint) + "\" is not an address");
    if (url->scheme() != "https" && url->scheme() != "http")
        return platform::make_error("the update endpoint \"" + std::string(endpoint) + "\" is neither https nor http");
    return TransferPolicy{url->scheme() == "http", std::move(user_agent)};
}

platform::Result<std::string> checked_address(std::string_view address, const TransferPolicy& policy) {
    auto url = platform::Url::parse(address);
    if (!url) return platform::make_error("\"" + std::string(address) + "\" is not an address");
    // https passes under every policy; http passes only under a policy made from an http endpoint.
    if (url->scheme() == "https" || (url->scheme() == "http" && policy.allow_http)) return url->href();
    // Plain http under an https policy gets its own message.
    if (url->scheme() == "http")
        return platform::make_error("refused to fetch \"" + std::string(address) +
                                    "\" over plain http: the update endpoint is https");
    return platform::make_error("refused to fetch \"" + std::string(address) + "\": only " +
                                (policy.allow_http ? "http and https" : "https") + " addresses are fetched");
}

platform::Result<TextResponse> fetch_text(const std::string& address, const TransferPolicy& policy) {
    long status = 0;
    // No progress reports are made; the final status is kept so callers can tell a 204 from other
    // 2xx answers.
    auto bytes = get(address, policy, nullptr, &status);
    if (!bytes) return platform::make_error(bytes.error());
    // The bytes are copied as they are, with no check that they are valid text.
    return TextResponse{status, std::string(bytes->begin(), bytes->end())};
}

platform::Result<std::vector<std::uint8_t>> download_bytes(const std::string& address, const TransferPolicy& policy,
                                                           const DownloadReports& reports) {
    return get(address, policy, &reports, nullptr);
}

}  // namespace plugins
