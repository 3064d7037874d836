#include "key_value_store.hpp"

#include "store_file.hpp"

namespace plugins::store {

using platform::Json;

KeyValueStore::KeyValueStore(std::filesystem::path file) : file_(std::move(file)) {
    LoadedStore loaded = load_store_file(file_);
    data_ = std::move(loaded.entries);
    save_refusal_ = std::move(loaded.save_refusal);
}

std::optional<Json> KeyValueStore::get(const std::string& key) const {
    std::lock_guard lock(data_mutex_);
    auto found = data_.find(key);
    if (found == data_.end()) return std::nullopt;
    return *found;
}

void KeyValueStore::set(const std::string& key, Json value) {
    std::lock_guard lock(data_mutex_);
    data_[key] = std::move(value);
}

bool KeyValueStore::has(const std::string& key) const {
    std::lock_guard lock(data_mutex_);
    return data_.contains(key);
}

bool KeyValueStore::remove(const std::string& key) {
    std::lock_guard lock(data_mutex_);
    return data_.erase(key) > 0;
}

void KeyValueStore::clear() {
    std::lock_guard lock(data_mutex_);
    data_ = Json::object();
}

std::vector<std::string> KeyValueStore::keys() const {
    std::lock_guard lock(data_mutex_);
    std::vector<std::string> keys;
    for (const auto& item : data_.items()) keys.push_back(item.key());
    return keys;
}

Json KeyValueStore::values() const {
    std::lock_guard lock(data_mutex_);
    Json values = Json::array();
    for (const auto& item : data_.items()) values.push_back(item.value());
    return values;
}

Json KeyValueStore::entries() const {
    std::lock_guard lock(data_mutex_);
    Json entries = Json::array();
    for (const auto& item : data_.items()) entries.push_back(Json::array({item.key(), item.value()}));
    return entries;
}

std::size_t KeyValueStore::length() const {
    std::lock_guard lock(data_mutex_);
    return data_.size();
}

platform::Status KeyValueStore::save() {
    // The save lock is taken before the snapshot, so saves reach the disk in the order of their
    // snapshots and an older snapshot never replaces a newer one.
    std::lock_guard save_lock(save_mutex_);
    if (save_refusal_) return platform::make_error(*save_refusal_);
    Json snapshot;
    {
        std::lock_guard lock(data_mutex_);
        snapshot = data_;
    }
    // Text that is not valid UTF-8 cannot reach a store through the bridge, but a replacement
    // character is better than a failed save should one ever do so.
    std::string text = snapshot.dump(2, ' ', false, Json::error_handler_t::replace);
    return save_store_file(file_, text);
}

}  // namespace plugins::store
