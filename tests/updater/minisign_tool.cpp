/*
 * Drives the minisign command-line tool for tests: run_program spawns a program with the test's
 * environment, its input and output sent to /dev/null, and waits for it to end. make_minisign_keys
 * and minisign_sign build on it to make a key pair without a password and to sign a file, then
 * read back the text that minisign wrote. read_text, write_bytes and base64 are small helpers for
 * file contents and standard Base64 text.
 */
#include "minisign_tool.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace quenda_test {

// Returns the program's exit status, or -1 when it cannot be spawned or does not exit normally, as
// when killed by a signal; posix_spawnp searches PATH for argv[0].
int run_program(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    // posix_spawnp takes char* const*, so the strings' own buffers are passed; argv must outlive
    // the call, and the list must end with nullptr.
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // No terminal to ask for a password: minisign must not wait on the test's input.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string read_text(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

std::string base64(const std::string& bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    std::size_t i = 0;
    // Three bytes form one 24-bit number cut into four 6-bit indexes: "Man" is 0x4D616E, giving
    // 19, 22, 5 and 46, that is "TWFu".
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                     static_cast<unsigned char>(bytes[i + 2]);
        for (int shift : {18, 12, 6, 0}) text += alphabet[(n >> shift) & 63];
    }
    // One byte left gives two characters and "==", two bytes left give three and "="; a length
    // divisible by three adds nothing, so empty input gives an empty string.
    if (i + 1 == bytes.size()) {
        unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
        text += alphabet[(n >> 18) & 63];
        text += alphabet[(n >> 12) & 63];
        text += "==";
    } else if (i + 2 == bytes.size()) {
        unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        text += alphabet[(n >> 18) & 63];
        text += alphabet[(n >> 12) & 63];
        text += alphabet[(n >> 6) & 63];
        text += '=';
    }
    return text;
}

MinisignKeys make_minisign_keys(const std::filesystem::path& folder, const std::string& name) {
    MinisignKeys keys{folder / (name + ".pub"), folder / (name + ".key"), {}};
    // -G makes a pair, -W leaves the secret key without a password so signing needs no input, and
    // -f overwrites the files of an earlier run; a failure throws.
    if (run_program({"minisign", "-G", "-W", "-f", "-p", keys.public_file, "-s", keys.secret_file}) != 0)
        throw std::runtime_error("minisign -G failed");
    keys.public_text = read_text(keys.public_file);
    return keys;
}

std::string minisign_sign(const MinisignKeys& keys, const std::filesystem::path& file, bool legacy) {
    // Legacy and normal signatures go to different files so both can exist side by side; -l asks
    // minisign for the legacy form.
    auto signature_file = file.string() + (legacy ? ".legacy.minisig" : ".minisig");
    std::vector<std::string> argv{"minisign", "-S", "-s", keys.secret_file, "-m", file, "-x", signature_file};
    if (legacy) argv.push_back("-l");
    if (run_program(argv) != 0) throw std::runtime_error("minisign -S failed");
    return read_text(signature_file);
}

}  // namespace quenda_test
