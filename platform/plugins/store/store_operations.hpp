#pragma once
// The operations of the store plug-in: the call's arguments in, the JSON answer or a rejection
// text out. Those that touch the disk (opening a file, saving) run on a thread of the blocking
// pool; the others work on the store in memory and answer on the event loop at once.
//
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
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "key_value_store.hpp"
#include "platform/app.hpp"
#include "platform/call.hpp"
#include "platform/result.hpp"

namespace plugins::store {

// The stores of one application, one per file: every page that opens a path holds the same
// store, which lives until the program ends.
class StoreRegistry {
public:
    platform::Result<std::shared_ptr<KeyValueStore>> open(const platform::AppHandle& app, const std::string& path);

private:
    std::mutex mutex_;
    std::map<std::filesystem::path, std::shared_ptr<KeyValueStore>> stores_;
};

struct Operation {
    std::function<platform::Result<platform::Json>(StoreRegistry&, const platform::Call&)> run;
    bool on_disk = false;  // runs on the blocking pool
};

// The operation of this name, or null when the plug-in has none by that name.
const Operation* find_operation(const std::string& name);

}  // namespace plugins::store
