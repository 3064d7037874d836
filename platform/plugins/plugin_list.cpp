// Plug-ins whose operations are not built yet answer every call as not found; their names and
// places in the registration order are real. Each moves to a folder of its own when built.

#include "plugins/plugins.hpp"

namespace plugins {

namespace {

class NamedPlugin : public platform::Plugin {
public:
    explicit NamedPlugin(std::string name) : name_(std::move(name)) {}
    std::string name() const override { return name_; }

private:
    std::string name_;
};

}  // namespace

}  // namespace plugins
