#include "http_transfer.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace plugins::http {

namespace {

std::string trim(std::string_view text) {
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool has_header(const HeaderList& headers, std::string_view name) {
    return std::any_of(headers.begin(), headers.end(), [&](const auto& header) { return same_name(header.first, name); });
}

struct CurlList {
    curl_slist* list = nullptr;
    void add(const std::string& line) { list = curl_slist_append(list, line.c_str()); }
    ~CurlList() { curl_slist_free_all(list); }
};

// Follows the transfer's header lines. Each response (interim, redirect, final) starts with a
// status line and ends with an empty line; the head of the final response goes to the page as
// soon as it is complete, before the body.
struct Transfer {
    std::shared_ptr<HttpRequest> request;
    CURL* curl = nullptr;
    ResponseHead head;
    bool head_sent = false;
    std::size_t body_size = 0;  // decoded bytes handed on so far
    bool body_too_large = false;

    void status_line(std::string_view line) {
        head = ResponseHead{};
        // "HTTP/1.1 200 OK", "HTTP/2 404"
        auto space = line.find(' ');
        if (space == std::string_view::npos) return;
        auto rest = line.substr(space + 1);
        auto code_end = rest.find(' ');
        head.status = std::strtol(std::string(rest.substr(0, code_end)).c_str(), nullptr, 10);
        if (code_end != std::string_view::npos) head.status_text = trim(rest.substr(code_end + 1));
    }

    void header_line(std::string_view line) {
        if (line.starts_with("HTTP/")) return status_line(trim(line));
        std::string text = trim(line);
        if (text.empty()) return end_of_head();
        if ((line[0] == ' ' || line[0] == '\t') && !head.headers.empty()) {  // an old folded line
            head.headers.back().second += " " + text;
            return;
        }
        auto colon = text.find(':');
        if (colon == std::string::npos) return;
        head.headers.emplace_back(trim(std::string_view(text).substr(0, colon)),
                                  trim(std::string_view(text).substr(colon + 1)));
    }

    void end_of_head() {
        if (head_sent) return;
        if (head.status >= 100 && head.status < 200) return;  // interim response; the real one follows
        if (head.status >= 300 && head.status < 400 && head.status != 304 && has_header(head.headers, "location"))
            return;  // curl follows it
        send_head();
    }

    void send_head() {
        if (head_sent) return;
        head_sent = true;
        char* url = nullptr;
        curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &url);
        head.url = url ? url : request->spec().url;
        request->head_ready(head);
    }
};

size_t on_header(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    if (transfer->request->cancelled()) return 0;
    transfer->header_line(std::string_view(data, size * count));
    return size * count;
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    if (transfer->request->cancelled()) return 0;
    // curl hands the body on decoded, a piece at a time: a small compressed answer that unpacks
    // beyond the cap stops here, with no more than the cap kept.
    if (size * count > transfer->request->spec().max_body_size - transfer->body_size) {
        transfer->body_too_large = true;
        return 0;
    }
    transfer->body_size += size * count;
    transfer->send_head();
    transfer->request->body_chunk(data, size * count);
    return size * count;
}

int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->request->cancelled() ? 1 : 0;
}

}  // namespace

void initialize_transfers() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void run_transfer(const std::shared_ptr<HttpRequest>& request) {
    const RequestSpec& spec = request->spec();
    Transfer transfer;
    transfer.request = request;
    transfer.curl = curl_easy_init();
    if (!transfer.curl) return request->failed("error sending request for url (" + spec.url + "): out of memory");
    CURL* curl = transfer.curl;

    char error_text[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_text);
    curl_easy_setopt(curl, CURLOPT_URL, spec.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 20L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, spec.deadline_ms);
    // A body announced beyond the cap is refused before any of it arrives.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(spec.max_body_size));
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, on_progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

    CurlList headers;
    for (const auto& [name, value] : spec.headers) headers.add(name + ": " + value);
    // curl's own defaults that a page did not ask for: a form content type for bodies, and
    // "Expect: 100-continue" for large ones.
    if (spec.body && !has_header(spec.headers, "content-type")) headers.add("Content-Type:");
    if (!has_header(spec.headers, "expect")) headers.add("Expect:");
    if (!has_header(spec.headers, "accept-encoding")) curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    if (!has_header(spec.headers, "user-agent") && !spec.default_user_agent.empty())
        curl_easy_setopt(curl, CURLOPT_USERAGENT, spec.default_user_agent.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list);

    if (spec.method == "HEAD") {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else if (spec.method != "GET" || spec.body) {
        if (spec.body) {
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(spec.body->size()));
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, spec.body->data());
        }
        if (spec.method == "POST" && !spec.body) {
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "");
        }
        // POST stays a plain POST so that curl turns it into GET on a 301, 302 or 303, as
        // browsers do; every other method is sent by name.
        if (spec.method != "POST") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, spec.method.c_str());
    }

    CURLcode result = curl_easy_perform(curl);
    if (request->cancelled()) {
        request->failed(cancelled_text);
    } else if (transfer.body_too_large || result == CURLE_FILESIZE_EXCEEDED) {
        request->failed("error reading the body of url (" + spec.url + "): the body is larger than " +
                        std::to_string(spec.max_body_size) + " bytes");
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
        request->failed("error sending request for url (" + spec.url + "): no complete answer within " +
                        std::to_string(spec.deadline_ms) + " ms");
    } else if (result != CURLE_OK) {
        std::string reason = error_text[0] ? error_text : curl_easy_strerror(result);
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.pop_back();
        request->failed("error sending request for url (" + spec.url + "): " + reason);
    } else {
        transfer.send_head();
        request->finished();
    }
    curl_easy_cleanup(curl);
}

}  // namespace plugins::http
