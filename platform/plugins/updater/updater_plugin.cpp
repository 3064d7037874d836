// The updater plug-in (see updater_plugin.hpp for what pages call). Network and disk work run
// on the blocking pool and answer from there; the event loop only reads the arguments.

#include "updater_plugin.hpp"

#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "executable_replace.hpp"
#include "package_signature.hpp"
#include "platform/app_builder.hpp"
#include "platform/call_handoff.hpp"
#include "platform/events.hpp"
#include "platform/process.hpp"
#include "platform/resources.hpp"
#include "plugins/plugins.hpp"
#include "shared/call_values.hpp"
#include "update_manifest.hpp"
#include "update_transfer.hpp"

namespace plugins {

namespace {

// An update that check found, held by the page under its resource id until it is installed or
// closed.
class PendingUpdate : public platform::Resource {
public:
    UpdateManifest manifest;
    // package.url is replaced by the serialised address that passed the endpoint's policy, so the
    // download fetches exactly what was checked.
    UpdatePackage package;
    // The policy of the endpoint that answered, used again for the package download.
    TransferPolicy policy;
    std::string current_version;

    // Guards busy and verified, which both the event loop and blocking-pool tasks touch.
    std::mutex mutex;
    bool busy = false;                                  // a download or install is under way
    // install_update moves it out, so each verified download serves one install.
    std::optional<std::vector<std::uint8_t>> verified;  // the package, once its signature verified
};

platform::Conversion<platform::ResourceId> resource_id(const platform::Json& value) {
    // Accepts only integers from 0 to the largest ResourceId. Example: -1 is an integer and gets
    // the "invalid value" refusal; the text "3" gets the "invalid type" one.
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0 &&
        value.get<std::uint64_t>() <= std::numeric_limits<platform::ResourceId>::max())
        return static_cast<platform::ResourceId>(value.get<std::uint64_t>());
    if (value.is_number_integer())
        return platform::Refusal{"invalid value: integer `" + value.dump() + "`, expected u32"};
    return platform::Refusal{"invalid type: " + platform::describe_unexpected(value) + ", expected u32"};
}

// The channel of the download's progress events, when the page listens for them.
platform::Conversion<std::optional<std::string>> channel_id(const platform::Json& value) {
    // A JSON null means no progress events; any other value must pass values::channel_id.
    if (value.is_null()) return std::optional<std::string>{};
    auto id = values::channel_id(value);
    if (auto* refusal = std::get_if<platform::Refusal>(&id)) return *refusal;
    return std::optional<std::string>(std::get<std::string>(std::move(id)));
}

std::string user_agent(const platform::AppConfig& config) {
    // Example: product "Notes" and version "2.1.0" give "Notes/2.1.0"; an empty product name gives
    // "updater/2.1.0".
    return (config.product_name.empty() ? std::string("updater") : config.product_name) + "/" + config.version;
}

// --- check ---

platform::Result<platform::Json> check_for_update(const platform::AppHandle& app) {
    const auto& config = platform::app_context(app).config;
    // The running version must parse, since the manifest's version is compared against it.
    auto current = platform::parse_semantic_version(config.version);
    if (!current) return platform::make_error("the program's own version \"" + config.version + "\" is not a version");
    if (config.updater.endpoints.empty()) return platform::make_error("no update endpoint is configured");

    std::string failures;
    // Endpoints are tried in order. Only a refused endpoint or a failed fetch moves on to the next
    // one, adding its message after "; ". Once an endpoint answers, its outcome ends the check,
    // including a manifest or package error.
    for (const auto& endpoint : config.updater.endpoints) {
        auto policy = policy_for_endpoint(endpoint, user_agent(config));
        if (!policy) {
            failures += (failures.empty() ? "" : "; ") + policy.error();
            continue;
        }
        auto response = fetch_text(endpoint, *policy);
        if (!response) {
            failures += (failures.empty() ? "" : "; ") + response.error();
            continue;
        }
        // "No Content": the server has nothing to offer.
        if (response->status == 204) return platform::Json(nullptr);
        auto manifest = parse_update_manifest(response->body);
        if (!manifest) return platform::make_error(manifest.error());
        // A manifest version equal to or older than the running one means there is no update.
        if (platform::compare_semantic_versions(manifest->semantic, *current) <= 0) return platform::Json(nullptr);
        auto package = manifest_package(*manifest, update_platform_key());
        if (!package) return platform::make_error(package.error());
        // The package address must pass the endpoint's own policy, so an https endpoint cannot
        // offer an http package.
        auto address = checked_address(package->url, *policy);
        if (!address) return platform::make_error(address.error());

        auto update = std::make_shared<PendingUpdate>();
        update->manifest = std::move(*manifest);
        update->package = std::move(*package);
        update->package.url = *address;
        update->policy = *policy;
        update->current_version = config.version;
        const auto& found = update->manifest;
        platform::Json answer = {
            {"currentVersion", config.version},
            {"version", found.version},
            {"date", found.pub_date ? platform::Json(*found.pub_date) : platform::Json(nullptr)},
            {"body", found.notes ? platform::Json(*found.notes) : platform::Json(nullptr)},
            {"rawJson", found.raw},
        };
        // The resource table keeps the update; the page passes this id as rid in later calls.
        answer["rid"] = platform::resource_table(app).add(update);
        return answer;
    }
    // Reached only when every endpoint failed before answering.
    return platform::make_error("could not check for updates: " + failures);
}

// --- download and install ---

class ProgressChannel {
public:
    ProgressChannel(platform::AppHandle app, std::string webview, std::optional<std::string> channel)
        : app_(std::move(app)), webview_(std::move(webview)), channel_(std::move(channel)) {}

    // Does nothing without a channel, so the reports still run but nothing reaches the page; a
    // failed emit is ignored and cannot stop the download.
    void send(const char* event, platform::Json data) const {
        if (!channel_) return;
        platform::Json payload = {{"event", event}};
        if (!data.is_null()) payload["data"] = std::move(data);
        (void)platform::emit_event_to(app_, webview_, updater_progress_event(*channel_), payload);
    }

private:
    platform::AppHandle app_;
    std::string webview_;
    std::optional<std::string> channel_;
};

// Keeps the package only when a complete 2xx download verifies against the configured public key.
// On any failure, verified is left untouched.
platform::Status download_update(PendingUpdate& update, const platform::AppHandle& app, const ProgressChannel& progress) {
    DownloadReports reports;
    // The reports capture progress by reference, which holds because download_bytes runs them
    // synchronously before returning.
    reports.started = [&](std::optional<std::uint64_t> length) {
        progress.send("Started", {{"contentLength", length ? platform::Json(*length) : platform::Json(nullptr)}});
    };
    reports.chunk = [&](std::size_t length) { progress.send("Progress", {{"chunkLength", length}}); };
    auto bytes = download_bytes(update.package.url, update.policy, reports);
    if (!bytes) return platform::make_error("could not download the update: " + bytes.error());
    // Sent after a complete download, before the signature is checked.
    progress.send("Finished", nullptr);

    const auto& settings = platform::app_context(app).config.updater;
    if (auto verified = verify_package_signature(settings.public_key, update.package.signature, *bytes); !verified)
        return verified;
    std::lock_guard lock(update.mutex);
    update.verified = std::move(*bytes);
    return platform::Status::success();
}

// Takes the verified package out under the lock, so even a failed replacement consumes it and a
// new download is needed before another install.
platform::Status install_update(PendingUpdate& update, const std::filesystem::path& target) {
    std::optional<std::vector<std::uint8_t>> package;
    {
        std::lock_guard lock(update.mutex);
        package = std::move(update.verified);
        update.verified.reset();
    }
    // Example: an install with no earlier download, or a second install after one, finds no
    // package here.
    if (!package) return platform::make_error("the update has not been downloaded yet");
    if (target.empty()) return platform::make_error("cannot tell which program file to update");
    return replace_executable(target, *package);
}

class UpdaterPlugin : public platform::Plugin {
public:
    explicit UpdaterPlugin(UpdaterOptions options) : options_(std::move(options)) {}

    std::string name() const override { return "updater"; }

    // Returns false only for unknown operation names. Every known one is answered or rejected,
    // either here or on the pool.
    bool handle_call(const std::string& operation, platform::Call& call) override {
        if (operation == "check") {
            platform::answer_from_blocking_pool(std::move(call),
                                                [](const platform::Call& call) { return check_for_update(call.app()); });
            return true;
        }
        // download_and_install sets both flags; download or install alone sets one.
        bool downloads = operation == "download" || operation == "download_and_install";
        bool installs = operation == "install" || operation == "download_and_install";
        if (!downloads && !installs) return false;

        auto rid = platform::value_or_reject(call, platform::read_call_arg_with<platform::ResourceId>(call, "rid", resource_id));
        // value_or_reject has already rejected the call, so it still counts as handled.
        if (!rid) return true;
        std::optional<std::string> channel;
        // onEvent is read only for operations that download, and only when present; when it is
        // absent, channel stays empty.
        if (downloads && std::holds_alternative<const platform::Json*>(platform::find_call_arg(call, "onEvent"))) {
            auto read = platform::value_or_reject(
                call, platform::read_call_arg_with<std::optional<std::string>>(call, "onEvent", channel_id));
            if (!read) return true;
            channel = *read;
        }
        auto update = platform::resource_table(call.app()).get<PendingUpdate>(*rid);
        if (!update) {
            platform::reject_call(std::move(call), "no update with resource id " + std::to_string(*rid));
            return true;
        }
        {
            // busy is set on the event loop before the work is queued, so a second call for the
            // same rid is rejected at once instead of running alongside the first.
            std::lock_guard lock(update->mutex);
            if (update->busy) {
                platform::reject_call(std::move(call), "this update is already being downloaded or installed");
                return true;
            }
            update->busy = true;
        }
        // Built before the call moves, from the calling web view's label, so events go back to the
        // page that asked.
        ProgressChannel progress(call.app(), call.source().webview_label, std::move(channel));
        platform::answer_from_blocking_pool(std::move(call), [update, progress, downloads, installs, target = target()](
                                                                 const platform::Call& call) {
            platform::Status status = platform::Status::success();
            if (downloads) status = download_update(*update, call.app(), progress);
            // Install runs only when the download, if there was one, succeeded.
            if (status && installs) status = install_update(*update, target);
            // busy is cleared whatever the outcome, so a failed attempt can be tried again.
            std::lock_guard lock(update->mutex);
            update->busy = false;
            return status;
        });
        return true;
    }

private:
    // Without a configured target, this is the program's own executable; otherwise the configured
    // path made canonical, or the path as given when that fails.
    std::filesystem::path target() const {
        if (options_.target_executable.empty()) return platform::program_path();
        std::error_code error;
        auto resolved = std::filesystem::weakly_canonical(options_.target_executable, error);
        return error ? options_.target_executable : resolved;
    }

    UpdaterOptions options_;
};

}  // namespace

// Example: channel "7" gives "updater-download-7".
std::string updater_progress_event(const std::string& channel) { return "updater-download-" + channel; }

platform::PluginPtr updater_plugin(UpdaterOptions options) { return std::make_shared<UpdaterPlugin>(std::move(options)); }

platform::PluginPtr updater_plugin() { return updater_plugin(UpdaterOptions{}); }

}  // namespace plugins
