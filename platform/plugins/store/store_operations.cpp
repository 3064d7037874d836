/*
 * Maps the store plug-in's operation names to functions that read the call's arguments, find the
 * store and run one step on it. open_store resolves the path through StoreRegistry, which keeps
 * one shared KeyValueStore per resolved file, and registers a StoreHandle in the application's
 * resource table; the id of that handle is the rid that later calls pass. on_store and on_key wrap
 * a body so that the rid, and then the key, are read and checked before the body runs, and any
 * argument error becomes the call's rejection text. The on_disk flag of each Operation tells the
 * caller whether to run it off the event loop.
 */
#include "store_operations.hpp"

#include "platform/resources.hpp"
#include "shared/call_values.hpp"
#include "store_path.hpp"

namespace plugins::store {

using platform::Call;
using platform::Json;
using platform::Result;

platform::Result<std::shared_ptr<KeyValueStore>> StoreRegistry::open(const platform::AppHandle& app, const std::string& path) {
    auto file = resolve_store_path(app, path);
    if (!file) return platform::make_error(file.error());
    // Held while the file loads, so two first opens of one path read it once.
    std::lock_guard lock(mutex_);
    // The map is keyed by the normalized path from resolve_store_path, so "a/./b.json" and
    // "a/b.json" reach one store. operator[] inserts an empty pointer for a new path, and the next
    // line fills it.
    auto& slot = stores_[*file];
    if (!slot) slot = std::make_shared<KeyValueStore>(*file);
    return slot;
}

namespace {

struct StoreHandle : platform::Resource {
    explicit StoreHandle(std::shared_ptr<KeyValueStore> store) : store(std::move(store)) {}
    std::shared_ptr<KeyValueStore> store;
};

// Turns the variant that the argument readers give into a Result, keeping the reader's error text
// unchanged.
template <class T>
Result<T> argument(platform::ArgResult<T> read) {
    if (auto* error = std::get_if<platform::ArgError>(&read)) return platform::make_error(error->text());
    return std::get<T>(std::move(read));
}

Result<Json> open_store(StoreRegistry& registry, const Call& call) {
    auto path = argument(platform::read_call_arg<std::string>(call, "path"));
    if (!path) return platform::make_error(path.error());
    // The options are read only to reject a malformed value; nothing from them reaches the store.
    if (auto options = argument(values::read_options(call)); !options) return platform::make_error(options.error());
    auto opened = registry.open(call.app(), *path);
    if (!opened) return platform::make_error(opened.error());
    // The answer is the resource id. The registry also holds the store, so closing this handle
    // does not end the store.
    return Json(platform::resource_table(call.app()).add(std::make_shared<StoreHandle>(*opened)));
}

using StoreBody = std::function<Result<Json>(KeyValueStore&, const Call&)>;
using KeyBody = std::function<Result<Json>(KeyValueStore&, const std::string& key, const Call&)>;

// An operation on the store that the call's `rid` names.
Operation on_store(StoreBody body, bool on_disk = false) {
    auto run = [body = std::move(body)](StoreRegistry&, const Call& call) -> Result<Json> {
        auto rid = argument(values::read_rid(call));
        if (!rid) return platform::make_error(rid.error());
        // Any failure to find a StoreHandle under this id is reported as "not found", naming the
        // id.
        auto handle = platform::resource_table(call.app()).get<StoreHandle>(*rid);
        if (!handle) return platform::make_error("store resource " + std::to_string(*rid) + " not found");
        return body(*handle->store, call);
    };
    return {std::move(run), on_disk};
}

// An operation on the call's `key` of that store.
Operation on_key(KeyBody body) {
    // This uses on_store's default on_disk of false, so every key operation works in memory on the
    // event loop.
    return on_store([body = std::move(body)](KeyValueStore& store, const Call& call) -> Result<Json> {
        auto key = argument(platform::read_call_arg<std::string>(call, "key"));
        if (!key) return platform::make_error(key.error());
        return body(store, *key, call);
    });
}

Result<Json> save(KeyValueStore& store, const Call&) {
    if (auto saved = store.save(); !saved) return platform::make_error(saved.error());
    return Json(nullptr);
}

Result<Json> clear(KeyValueStore& store, const Call&) {
    store.clear();
    return Json(nullptr);
}

Result<Json> set(KeyValueStore& store, const std::string& key, const Call& call) {
    auto value = platform::find_call_arg(call, "value");
    if (auto* error = std::get_if<platform::ArgError>(&value)) return platform::make_error(error->text());
    store.set(key, *std::get<const Json*>(value));
    return Json(nullptr);
}

}  // namespace

const Operation* find_operation(const std::string& name) {
    static const std::map<std::string, Operation> operations = {
        {"create_store", {open_store, true}},
        {"load", {open_store, true}},
        {"get", on_key([](KeyValueStore& store, const std::string& key, const Call&) -> Result<Json> {
             auto value = store.get(key);
             // The second element tells a stored null from a missing key: both give null as the
             // value, but only a stored null gives true.
             return Json::array({value ? *value : Json(nullptr), value.has_value()});
         })},
        {"set", on_key(set)},
        {"has", on_key([](KeyValueStore& store, const std::string& key, const Call&) -> Result<Json> {
             return Json(store.has(key));
         })},
        {"delete", on_key([](KeyValueStore& store, const std::string& key, const Call&) -> Result<Json> {
             return Json(store.remove(key));
         })},
        {"clear", on_store(clear)},
        {"reset", on_store(clear)},
        {"keys", on_store([](KeyValueStore& store, const Call&) -> Result<Json> { return Json(store.keys()); })},
        {"values", on_store([](KeyValueStore& store, const Call&) -> Result<Json> { return store.values(); })},
        {"entries", on_store([](KeyValueStore& store, const Call&) -> Result<Json> { return store.entries(); })},
        {"length", on_store([](KeyValueStore& store, const Call&) -> Result<Json> { return Json(store.length()); })},
        {"save", on_store(save, true)},
    };
    auto found = operations.find(name);
    return found == operations.end() ? nullptr : &found->second;
}

}  // namespace plugins::store
