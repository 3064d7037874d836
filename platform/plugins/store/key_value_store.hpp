#pragma once
// One store: text keys with JSON values, kept in memory and written whole to its file on save.
// Every page that opens the same file holds the same store, so a value set in one page is seen
// by all at once. Operations are serialised by the store's lock; saves are serialised among
// themselves, so the file always ends up with the content of the last save.

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/json.hpp"
#include "platform/result.hpp"

namespace plugins::store {

class KeyValueStore {
public:
    // Loads the file (see load_store_file).
    explicit KeyValueStore(std::filesystem::path file);

    const std::filesystem::path& file() const { return file_; }

    // The value, or none when the key is missing.
    std::optional<platform::Json> get(const std::string& key) const;
    void set(const std::string& key, platform::Json value);
    bool has(const std::string& key) const;
    // True when the key was there.
    bool remove(const std::string& key);
    void clear();
    std::vector<std::string> keys() const;
    platform::Json values() const;   // JSON array, in key order
    platform::Json entries() const;  // JSON array of [key, value], in key order
    std::size_t length() const;

    // Writes the whole store to its file atomically.
    platform::Status save();

private:
    const std::filesystem::path file_;
    mutable std::mutex data_mutex_;
    platform::Json data_;  // a JSON object
    std::mutex save_mutex_;
    std::optional<std::string> save_refusal_;
};

}  // namespace plugins::store
