/*
 * Carries one request through its stages between the page's calls and the transfer thread's
 * reports: begin_send moves it from created to sending and keeps the call, head_ready answers that
 * call, body_chunk gathers the body, and finished or failed answer the reads that wait. Each
 * method changes state under the mutex and answers calls only after unlocking. The request leaves
 * the resource table once its body or failure has reached the page, or when it is cancelled.
 */
#include "http_request.hpp"

#include "platform/base64.hpp"
#include "platform/utf8.hpp"
#include "shared/call_values.hpp"

namespace plugins::http {

using platform::Call;
using platform::Json;

namespace {

// Names, values, status text and URL come from the server and may not be valid UTF-8, so each is
// made well formed before it goes into the answer.
Json head_answer(const ResponseHead& head, platform::ResourceId rid) {
    Json headers = Json::array();
    for (const auto& [name, value] : head.headers)
        headers.push_back(Json::array({platform::to_well_formed_utf8(name), platform::to_well_formed_utf8(value)}));
    return Json{{"status", head.status},
                {"statusText", platform::to_well_formed_utf8(head.status_text)},
                {"headers", std::move(headers)},
                {"url", platform::to_well_formed_utf8(head.url)},
                {"rid", rid}};
}

}  // namespace

bool HttpRequest::begin_send(Call& call) {
    std::unique_lock lock(mutex_);
    if (cancelled()) {
        lock.unlock();
        reject_call(std::move(call), cancelled_text);
        return false;
    }
    // Any second fetch_send is refused, whether the first still waits or has ended, so at most one
    // send call is ever kept.
    if (stage_ != Stage::created) {
        lock.unlock();
        reject_call(std::move(call), "request " + std::to_string(rid_) + " was sent already");
        return false;
    }
    stage_ = Stage::sending;
    waiting_send_.emplace(std::move(call));
    return true;
}

void HttpRequest::read_body(Call& call) {
    std::unique_lock lock(mutex_);
    if (cancelled()) {
        lock.unlock();
        return reject_call(std::move(call), cancelled_text);
    }
    switch (stage_) {
        case Stage::created:
            lock.unlock();
            return reject_call(std::move(call), "request " + std::to_string(rid_) + " was not sent");
        case Stage::failed: {
            std::string error = error_;
            // forget() goes through close() into cancel(), which locks the same mutex, so the lock
            // must be released first or the thread would block on itself.
            lock.unlock();
            forget();
            return reject_call(std::move(call), error);
        }
        case Stage::done: {
            std::string body = std::move(body_);
            // A moved-from string's contents are unspecified; clearing it leaves body_ surely
            // empty.
            body_.clear();
            lock.unlock();
            forget();
            return resolve_call(std::move(call), platform::encode_base64(body));
        }
        // Sending or head_ready: the read waits, and several may, until finished or failed answers
        // them all.
        default:
            waiting_reads_.push_back(std::move(call));
    }
}

void HttpRequest::cancel() {
    std::optional<Call> send;
    std::vector<Call> reads;
    {
        std::lock_guard lock(mutex_);
        // Only the first cancel takes the waiting calls; the close() that forget() triggers comes
        // back here and stops.
        if (cancelled_.exchange(true)) return;
        send = std::move(waiting_send_);
        waiting_send_.reset();
        reads = std::move(waiting_reads_);
        waiting_reads_.clear();
        body_.clear();
    }
    if (send) reject_call(std::move(*send), cancelled_text);
    for (auto& read : reads) reject_call(std::move(read), cancelled_text);
    forget();
}

void HttpRequest::head_ready(ResponseHead head) {
    std::optional<Call> send;
    {
        std::lock_guard lock(mutex_);
        // Outside the sending stage the head is dropped, so the send call is answered once.
        if (stage_ != Stage::sending) return;
        stage_ = Stage::head_ready;
        head_ = std::move(head);
        send = std::move(waiting_send_);
        waiting_send_.reset();
    }
    if (send) resolve_call(std::move(*send), head_answer(head_, rid_));
}

void HttpRequest::body_chunk(const char* data, std::size_t size) {
    std::lock_guard lock(mutex_);
    body_.append(data, size);
}

void HttpRequest::finished() {
    std::vector<Call> reads;
    std::string body;
    {
        std::lock_guard lock(mutex_);
        stage_ = Stage::done;
        // With no read waiting, the body stays for a later read_body, which finds Stage::done and
        // answers at once.
        if (waiting_reads_.empty()) return;
        reads = std::move(waiting_reads_);
        waiting_reads_.clear();
        body = std::move(body_);
        body_.clear();
    }
    forget();
    // Encoded once; the same text resolves every waiting read.
    std::string encoded = platform::encode_base64(body);
    for (auto& read : reads) resolve_call(std::move(read), encoded);
}

void HttpRequest::failed(std::string message) {
    std::optional<Call> send;
    std::vector<Call> reads;
    {
        std::lock_guard lock(mutex_);
        stage_ = Stage::failed;
        // Kept so that a later fetch_read_body is rejected with the same message.
        error_ = message;
        send = std::move(waiting_send_);
        waiting_send_.reset();
        reads = std::move(waiting_reads_);
        waiting_reads_.clear();
        body_.clear();
    }
    // If no call heard the failure, the request stays in the table until a read hears it.
    bool answered = send || !reads.empty();
    if (send) reject_call(std::move(*send), message);
    for (auto& read : reads) reject_call(std::move(read), message);
    // The page has heard of the failure: nothing will ask for this request again.
    if (answered) forget();
}

void HttpRequest::forget() {
    // Removing it from the table calls close(), which finds the request cancelled or finished
    // and does nothing more.
    if (auto app = app_.lock(); app.valid()) platform::resource_table(app).close(rid_);
}

}  // namespace plugins::http
