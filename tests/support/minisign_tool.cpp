/*
 * Drives the minisign command-line tool for tests. run_program spawns a command with stdin and
 * stdout on /dev/null and returns its exit code. make_minisign_keys generates a key pair without a
 * password into a folder, and minisign_sign uses that secret key to write a signature file next to
 * a given file and return its text.
 */
#include "test_support/minisign_tool.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <stdexcept>

#include "test_support/files.hpp"

extern char** environ;

namespace test_support {

// Returns the child's exit code, or -1 when it could not be spawned or was ended by a signal;
// stderr stays shared with the test.
int run_program(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    // The pointers borrow argv's strings, so argv must outlive the spawn; the array ends with
    // nullptr, as spawn calls require.
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // No terminal to ask for a password: minisign must not wait on the test's input.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawnp looks args[0] up on PATH, so minisign must be found there.
    int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

MinisignKeys make_minisign_keys(const std::filesystem::path& folder, const std::string& name) {
    MinisignKeys keys{folder / (name + ".pub"), folder / (name + ".key"), {}};
    // -W makes a key without a password and -f overwrites key files left from an earlier run.
    if (run_program({"minisign", "-G", "-W", "-f", "-p", keys.public_file, "-s", keys.secret_file}) != 0)
        throw std::runtime_error("minisign -G failed");
    keys.public_text = read_file(keys.public_file);
    return keys;
}

std::string minisign_sign(const MinisignKeys& keys, const std::filesystem::path& file, bool legacy) {
    // Legacy and ordinary signatures get different file names, so both can sit beside the same
    // file.
    auto signature_file = file.string() + (legacy ? ".legacy.minisig" : ".minisig");
    std::vector<std::string> argv{"minisign", "-S", "-s", keys.secret_file, "-m", file, "-x", signature_file};
    if (legacy) argv.push_back("-l");
    if (run_program(argv) != 0) throw std::runtime_error("minisign -S failed");
    return read_file(signature_file);
}

}  // namespace test_support
