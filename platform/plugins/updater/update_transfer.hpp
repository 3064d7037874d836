#pragma once
// Fetching the manifest and the package of an update over HTTP (libcurl), on the caller's
// thread. The update endpoint decides which schemes are spoken: an https endpoint is served
// over https only, for the package and for every redirect too, so no step can fall back to
// plain http; plain http is used only when the endpoint itself is an http address (a server
// on the local machine in tests).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.hpp"

namespace plugins {

struct TransferPolicy {
    bool allow_http = false;
    std::string user_agent;
};

// The policy that an update endpoint sets: its own scheme, https or http; anything else is
// refused.
platform::Result<TransferPolicy> policy_for_endpoint(std::string_view endpoint, std::string user_agent);

// The address in serialised form when it parses and its scheme is allowed by the policy.
platform::Result<std::string> checked_address(std::string_view address, const TransferPolicy& policy);

struct TextResponse {
    long status = 0;
    std::string body;
};

// A GET whose answer is a 2xx status; the body as text.
platform::Result<TextResponse> fetch_text(const std::string& address, const TransferPolicy& policy);

struct DownloadReports {
    // Once the server has answered, before the first bytes: the announced length, if any.
    std::function<void(std::optional<std::uint64_t>)> started;
    // For every piece of the body as it arrives.
    std::function<void(std::size_t)> chunk;
};

// A GET of the whole body. A download that ends before the announced length, or with a
// status other than 2xx, is an error.
platform::Result<std::vector<std::uint8_t>> download_bytes(const std::string& address, const TransferPolicy& policy,
                                                           const DownloadReports& reports);

}  // namespace plugins
