/*
 * Changes environment variables for the lifetime of a ScopedEnvironment. set and unset first
 * record the value from before the first change, and the destructor restores each variable, or
 * removes it if it did not exist.
 */
#include "test_support/scoped_environment.hpp"

#include <cstdlib>

namespace test_support {

ScopedEnvironment::~ScopedEnvironment() {
    for (const auto& [name, old] : saved_) {
        if (old) ::setenv(name.c_str(), old->c_str(), 1);
        else ::unsetenv(name.c_str());
    }
}

void ScopedEnvironment::remember(const std::string& name) {
    // Only the first change is saved, so a second set cannot overwrite the original value.
    if (saved_.count(name)) return;
    const char* old = std::getenv(name.c_str());
    saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
}

void ScopedEnvironment::set(const std::string& name, const std::string& value) {
    remember(name);
    ::setenv(name.c_str(), value.c_str(), 1);
}

void ScopedEnvironment::unset(const std::string& name) {
    remember(name);
    ::unsetenv(name.c_str());
}

}  // namespace test_support
