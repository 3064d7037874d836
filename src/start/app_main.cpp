// Kept apart from the rest of the start-up: this is the one place that needs the generated
// application context (the configuration library) and the program's own backend, which the
// tests replace.

#include "start/app_main.hpp"

#include "start/start_up.hpp"

namespace quenda {

int run_app() { return run_app_with(platform::AppBuilder(), platform::build_app_context); }

int app_main() { return run_app(); }

}  // namespace quenda
