#pragma once
// One request of the HTTP plug-in, held by the page as a resource id from "fetch" until its body
// has been read, it failed, or it was cancelled. The transfer runs on a thread of the blocking
// pool and answers the page's waiting calls from there: "fetch_send" once the final response's
// head has arrived, "fetch_read_body" once the whole body has.

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/call.hpp"
#include "platform/resources.hpp"

namespace plugins::http {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Every request has a deadline and a cap on its body, so that no server can hold a thread of the
// blocking pool for ever or fill the memory. A page may set either lower; without its own
// values a request gets these. They lie far beyond what the program fetches (data files of tens
// of kilobytes, the page of a site being checked or titled): 32 MiB of decoded body, and one
// minute for the whole exchange, which such a page takes over even a slow line.
inline constexpr std::size_t body_size_ceiling = 32u << 20;
inline constexpr long default_deadline_ms = 60'000;
// The longest deadline a page may ask for.
inline constexpr long deadline_ceiling_ms = 10 * 60'000;

struct RequestSpec {
    std::string method = "GET";
    std::string url;                  // serialised, admitted by the HTTP scope
    HeaderList headers;
    std::optional<std::string> body;  // bytes
    std::string default_user_agent;   // sent when the page names none
    // From sending the request to the last byte of the body, connection and redirects included.
    long deadline_ms = default_deadline_ms;
    // Of the body as the page gets it, after any content coding has been undone.
    std::size_t max_body_size = body_size_ceiling;
};

struct ResponseHead {
    long status = 0;
    std::string status_text;
    HeaderList headers;
    std::string url;  // after redirects
};

class HttpRequest : public platform::Resource {
public:
    HttpRequest(const platform::AppHandle& app, RequestSpec spec) : app_(app), spec_(std::move(spec)) {}
    // The id under which the resource table holds it; set once, right after it is added.
    void set_rid(platform::ResourceId rid) { rid_ = rid; }

    const RequestSpec& spec() const { return spec_; }
    platform::ResourceId rid() const { return rid_; }
    bool cancelled() const { return cancelled_.load(); }

    // The page's calls. Each answers the call now or keeps it until the transfer gets there.
    // send: false when the request was sent before (the call is then answered).
    bool begin_send(platform::Call& call);
    void read_body(platform::Call& call);
    // Stops the transfer at its next progress report and rejects every waiting call at once.
    void cancel();

    // The transfer's reports, from its thread.
    void head_ready(ResponseHead head);
    void body_chunk(const char* data, std::size_t size);
    void finished();
    void failed(std::string message);

    // Giving the resource back stops a running transfer.
    void close() override { cancel(); }

private:
    enum class Stage { created, sending, head_ready, done, failed };
    void forget();  // removes the request from the resource table

    // Weak: the application's resource table holds the request, which must not keep the
    // application alive in turn.
    platform::WeakAppHandle app_;
    platform::ResourceId rid_ = 0;
    RequestSpec spec_;
    std::atomic<bool> cancelled_{false};

    std::mutex mutex_;
    Stage stage_ = Stage::created;
    ResponseHead head_;
    std::string body_;
    std::string error_;
    std::optional<platform::Call> waiting_send_;
    std::vector<platform::Call> waiting_reads_;
};

// The text of a rejected call for a cancelled request.
inline constexpr const char* cancelled_text = "request cancelled";

}  // namespace plugins::http
