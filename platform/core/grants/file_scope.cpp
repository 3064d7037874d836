// The file scope: configured patterns resolved against the application's directories, plus the
// files and folders added at run time. Paths are compared only after normalisation, so "..",
// "//" and symbolic links cannot lead a granted path out of its directory.

#include "platform/file_scope.hpp"

#include <algorithm>
#include <mutex>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

// "/a/b/" and "/a/b" name the same directory; keep the form without the trailing separator.
fs::path without_trailing_separator(fs::path path) {
    // "/a/b/" has an empty filename and becomes its parent, "/a/b". The root "/" also has no
    // filename but is kept as it is.
    if (!path.has_filename() && path != path.root_path()) path = path.parent_path();
    return path;
}

// A symbolic link whose target does not exist, met as the first missing part of the path.
bool dangling_link_on_the_way(const fs::path& path, std::string& problem) {
    // The walk goes over growing prefixes, for "/a/b/c" these are "/a", "/a/b" and "/a/b/c". It
    // stops at the first part that does not exist, because nothing after a missing part can exist
    // either.
    fs::path prefix = path.root_path();
    for (const auto& part : path.relative_path()) {
        prefix /= part;
        std::error_code ec;
        auto status = fs::status(prefix, ec);
        if (status.type() == fs::file_type::not_found) {
            // status follows links and found nothing. If symlink_status still sees a link there,
            // the link points nowhere; a plain missing part is not a problem.
            auto link = fs::symlink_status(prefix, ec);
            if (link.type() == fs::file_type::symlink) {
                problem = "dangling symbolic link " + prefix.string();
                return true;
            }
            return false;
        }
        // file_type::none means status itself failed (not that the part is missing), so the path
        // cannot be judged.
        if (status.type() == fs::file_type::none) {
            problem = "cannot resolve " + prefix.string() + ": " + ec.message();
            return true;
        }
    }
    return false;
}

}  // namespace

// ".." is removed lexically before the filesystem is touched. A dangling link is refused because
// weakly_canonical would keep its name as an unresolved tail, which compares as inside a directory
// while the link leads elsewhere.
Result<fs::path> FileScope::normalise(const fs::path& path) {
    if (path.native().find('\0') != std::string::npos) return make_error("path contains a NUL character");
    if (path.empty() || !path.is_absolute()) return make_error("not an absolute path: " + path.string());

    fs::path lexical = without_trailing_separator(path.lexically_normal());
    std::string problem;
    if (dangling_link_on_the_way(lexical, problem)) return make_error(problem);

    std::error_code ec;
    // weakly_canonical resolves links in the existing prefix and keeps the missing tail. The tail
    // is normalised again, and any trailing separator is dropped so that equal paths compare
    // equal.
    fs::path resolved = fs::weakly_canonical(lexical, ec);
    if (ec) return make_error("cannot resolve " + lexical.string() + ": " + ec.message());
    return without_trailing_separator(resolved.lexically_normal());
}

// An allow pattern that cannot be resolved is simply dropped, and its text goes to problems_. A
// deny pattern that cannot be resolved sets refuse_all_ instead, because losing a deny must not
// widen access.
FileScope::FileScope(const std::vector<std::string>& allow, const std::vector<std::string>& deny,
                     const Directories& directories) {
    for (const auto& pattern : allow)
        if (auto entry = resolve_pattern(pattern, directories)) allow_.push_back(std::move(*entry));
    for (const auto& pattern : deny) {
        if (auto entry = resolve_pattern(pattern, directories))
            deny_.push_back(std::move(*entry));
        else
            refuse_all_ = true;
    }
}

std::optional<FileScope::Entry> FileScope::resolve_pattern(const std::string& pattern, const Directories& directories) {
    std::string base = pattern;
    Reach reach = Reach::exactly;
    if (base.ends_with("/**")) {
        reach = Reach::descendants;
        base.resize(base.size() - 3);
    } else if (base.ends_with("/*")) {
        reach = Reach::children;
        base.resize(base.size() - 2);
    }
    if (base.find_first_of("*?[") != std::string::npos) {
        problems_.push_back("file scope pattern \"" + pattern + "\": wildcards only as a final \"/*\" or \"/**\"");
        return std::nullopt;
    }

    fs::path root;
    if (base.starts_with("$")) {
        auto slash = base.find('/');
        // A bare "$APPLOG" has no slash, so variable is "APPLOG", rest is empty, and the root is
        // the directory itself.
        std::string variable = base.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
        std::string rest = slash == std::string::npos ? std::string() : base.substr(slash + 1);
        const std::optional<fs::path>* directory = nullptr;
        if (variable == "APPCONFIG") directory = &directories.config;
        else if (variable == "APPDATA") directory = &directories.data;
        else if (variable == "APPLOCALDATA") directory = &directories.local_data;
        else if (variable == "APPCACHE") directory = &directories.cache;
        else if (variable == "APPLOG") directory = &directories.log;
        if (!directory) {
            problems_.push_back("file scope pattern \"" + pattern + "\": unknown variable $" + variable);
            return std::nullopt;
        }
        if (!directory->has_value()) {
            problems_.push_back("file scope pattern \"" + pattern + "\": the directory of $" + variable + " is unknown");
            return std::nullopt;
        }
        root = **directory;
        if (!rest.empty()) root /= rest;
    } else {
        // A base without "$" is taken as a path as it stands; normalise refuses it unless it is
        // absolute.
        root = base;
    }

    auto normal = normalise(root);
    if (!normal) {
        problems_.push_back("file scope pattern \"" + pattern + "\": " + normal.error());
        return std::nullopt;
    }
    return Entry{std::move(*normal), reach};
}

// Both paths are already normalised and are compared part by part. For root "/r" with children,
// "/r/x" matches, while "/r" and "/r/x/y" do not.
bool FileScope::matches(const Entry& entry, const fs::path& path) {
    switch (entry.reach) {
    case Reach::exactly:
        return path == entry.root;
    case Reach::children:
        return path != entry.root && path.parent_path() == entry.root;
    case Reach::descendants: {
        // The root's parts must all be a prefix of the path's parts, and the path must go on
        // beyond them. So "/r" neither matches "/rx" nor matches itself.
        auto [root_end, path_rest] = std::mismatch(entry.root.begin(), entry.root.end(), path.begin(), path.end());
        return root_end == entry.root.end() && path_rest != path.end();
    }
    }
    return false;
}

// Deny entries are tried first, so they win over configured and added allows. On success the
// normalised, link-resolved path is returned, not the one given.
Result<fs::path> FileScope::check(const fs::path& path) const {
    if (refuse_all_) return make_error("path not allowed: the file scope's deny list could not be resolved");
    auto normal = normalise(path);
    if (!normal) return make_error("path not allowed: " + normal.error());

    const auto refused = [&] { return make_error("path not allowed by the file scope: " + normal->string()); };
    for (const auto& entry : deny_)
        if (matches(entry, *normal)) return refused();
    for (const auto& entry : allow_)
        if (matches(entry, *normal)) return std::move(*normal);
    // A shared lock lets checks run side by side, while allow_file and allow_directory take the
    // lock exclusively to append.
    std::shared_lock lock(added_mutex_);
    for (const auto& entry : added_)
        if (matches(entry, *normal)) return std::move(*normal);
    return refused();
}

Status FileScope::allow_file(const fs::path& path) {
    auto normal = normalise(path);
    if (!normal) return make_error("cannot add to the file scope: " + normal.error());
    std::unique_lock lock(added_mutex_);
    // Entries are only appended: adding the same file twice stores it twice, and nothing is ever
    // removed.
    added_.push_back(Entry{std::move(*normal), Reach::exactly});
    return Status::success();
}

Status FileScope::allow_directory(const fs::path& path, bool recursive) {
    auto normal = normalise(path);
    if (!normal) return make_error("cannot add to the file scope: " + normal.error());
    std::unique_lock lock(added_mutex_);
    // The directory itself goes in as its own entry, because the children and descendants reaches
    // both exclude the root.
    added_.push_back(Entry{*normal, Reach::exactly});
    added_.push_back(Entry{std::move(*normal), recursive ? Reach::descendants : Reach::children});
    return Status::success();
}

}  // namespace platform
