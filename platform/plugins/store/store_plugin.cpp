// The store plug-in ("store"): key-value stores kept in files of the application data
// directory. Every page that opens a path gets a handle (a resource id) to the one in-memory
// store of that file, which lives until the program ends; the file changes only on "save".
//
// Calls and answers:
//   create_store / load {path, options?}  -> rid          (the first open of a path reads the file)
//   get {rid, key}                        -> [value, exists]  (value null when missing)
//   set {rid, key, value}                 -> null
//   has {rid, key}                        -> boolean
//   delete {rid, key}                     -> boolean (whether the key was there)
//   clear {rid}, reset {rid}              -> null     (a store has no defaults: reset empties it)
//   keys / values / entries {rid}         -> array    (in key order; entries as [key, value])
//   length {rid}                          -> number
//   save {rid}                            -> null     (atomic replacement of the file)
// Handles are given back with the framework's "resources:close".

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include "key_value_store.hpp"
#include "platform/resources.hpp"
#include "platform/runtime.hpp"
#include "plugins/plugins.hpp"
#include "shared/call_values.hpp"
#include "store_path.hpp"

namespace plugins {

namespace {

using platform::Call;
using platform::Json;
using store::KeyValueStore;

struct StoreHandle : platform::Resource {
    explicit StoreHandle(std::shared_ptr<KeyValueStore> store) : store(std::move(store)) {}
    std::shared_ptr<KeyValueStore> store;
};

// The stores of this application, one per file.
class StoreRegistry {
public:
    platform::Result<std::shared_ptr<KeyValueStore>> open(const platform::AppHandle& app, const std::string& path) {
        auto file = store::resolve_store_path(app, path);
        if (!file) return platform::make_error(file.error());
        // Held while the file loads, so two first opens of one path read it once.
        std::lock_guard lock(mutex_);
        auto& slot = stores_[*file];
        if (!slot) slot = std::make_shared<KeyValueStore>(*file);
        return slot;
    }

private:
    std::mutex mutex_;
    std::map<std::filesystem::path, std::shared_ptr<KeyValueStore>> stores_;
};


class StorePlugin : public platform::Plugin {
public:
    std::string name() const override { return "store"; }

    bool handle_call(const std::string& operation, Call& call) override {
        if (operation == "create_store" || operation == "load") {
            open(call);
            return true;
        }
        static const char* const store_operations[] = {"get",  "set",    "has",     "delete", "clear", "reset",
                                                       "keys", "values", "entries", "length", "save"};
        for (const char* known : store_operations)
            if (operation == known) {
                on_store(operation, call);
                return true;
            }
        return false;
    }

private:
    void open(Call& call) {
        auto path = platform::value_or_reject(call, platform::read_call_arg<std::string>(call, "path"));
        if (!path) return;
        if (!platform::value_or_reject(call, values::read_options(call))) return;
        // Reading the file is disk work: off the event loop.
        auto pending = std::make_shared<Call>(std::move(call));
        platform::spawn_blocking_task([registry = registry_, pending, path = *path] {
            auto opened = registry->open(pending->app(), path);
            if (!opened) {
                reject_call(std::move(*pending), opened.error());
                return;
            }
            auto rid = platform::resource_table(pending->app()).add(std::make_shared<StoreHandle>(*opened));
            resolve_call(std::move(*pending), rid);
        });
    }

    void on_store(const std::string& operation, Call& call) {
        auto rid = platform::value_or_reject(call, values::read_rid(call));
        if (!rid) return;
        auto handle = platform::resource_table(call.app()).get<StoreHandle>(*rid);
        if (!handle) {
            reject_call(std::move(call), "store resource " + std::to_string(*rid) + " not found");
            return;
        }
        KeyValueStore& kv = *handle->store;

        if (operation == "save") {
            auto pending = std::make_shared<Call>(std::move(call));
            platform::spawn_blocking_task([store = handle->store, pending] {
                auto saved = store->save();
                if (saved) resolve_call(std::move(*pending), nullptr);
                else reject_call(std::move(*pending), saved.error());
            });
            return;
        }
        if (operation == "clear" || operation == "reset") {
            kv.clear();
            return resolve_call(std::move(call), nullptr);
        }
        if (operation == "keys") return resolve_call(std::move(call), kv.keys());
        if (operation == "values") return resolve_call(std::move(call), kv.values());
        if (operation == "entries") return resolve_call(std::move(call), kv.entries());
        if (operation == "length") return resolve_call(std::move(call), kv.length());

        auto read_key = platform::value_or_reject(call, platform::read_call_arg<std::string>(call, "key"));
        if (!read_key) return;
        const std::string& key = *read_key;
        if (operation == "get") {
            auto value = kv.get(key);
            return resolve_call(std::move(call), Json::array({value ? *value : Json(nullptr), value.has_value()}));
        }
        if (operation == "has") return resolve_call(std::move(call), kv.has(key));
        if (operation == "delete") return resolve_call(std::move(call), kv.remove(key));
        // set
        auto value = platform::find_call_arg(call, "value");
        if (auto* error = std::get_if<platform::ArgError>(&value)) return reject_call(std::move(call), error->text());
        kv.set(key, *std::get<const Json*>(value));
        resolve_call(std::move(call), nullptr);
    }

    std::shared_ptr<StoreRegistry> registry_ = std::make_shared<StoreRegistry>();
};

}  // namespace

platform::PluginPtr store_plugin() { return std::make_shared<StorePlugin>(); }

}  // namespace plugins
