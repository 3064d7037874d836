#include "core/services.hpp"

namespace platform::detail {

std::vector<PluginPtr> framework_services() { return {}; }

}  // namespace platform::detail
