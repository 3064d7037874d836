#pragma once
// Carries out one request with libcurl on the calling thread (a thread of the blocking pool):
// redirects followed (http and https only), ended at the request's deadline or when its decoded
// body grows past the request's cap, stopped within a progress report of a cancel. Reports the response head, the body and the end to the request.

#include <memory>

#include "http_request.hpp"

namespace plugins::http {

// Once per process, before the first transfer.
void initialize_transfers();

void run_transfer(const std::shared_ptr<HttpRequest>& request);

}  // namespace plugins::http
