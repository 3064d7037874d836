#pragma once
// The program's entry.

namespace quenda {

// Starts the application with the backend this program was built with and the generated
// context, and runs it until it ends. Gives the process's exit code.
int run_app();

// The program's main function: runs the application.
int app_main();

}  // namespace quenda
