#pragma once
// The operations of the file-system plug-in, each run on a thread of the blocking pool: the
// call's arguments in, the JSON answer or a rejection text out. Bytes travel as Base64 text.
//
//   exists {path, options: {baseDir}}                         -> boolean
//   mkdir {path, options: {baseDir, recursive}}               -> null
//   read_dir {path, options: {baseDir}}                       -> [{name, isDirectory, isFile, isSymlink}]
//   read_file {path, options: {baseDir}}                      -> base64
//   read_text_file {path, options: {baseDir}}                 -> text (UTF-8; byte-order mark dropped,
//                                                                ill-formed bytes as U+FFFD)
//   write_file {path, data: base64, options: {baseDir, append, create, createNew}}      -> null
//   write_text_file {path, contents: text, options: {baseDir, append, create, createNew}} -> null
//   remove {path, options: {baseDir, recursive}}              -> null
//   rename {oldPath, newPath, options: {oldPathBaseDir, newPathBaseDir}}  -> null
//   copy_file {fromPath, toPath, options: {fromPathBaseDir, toPathBaseDir}} -> null
//   stat / lstat {path, options: {baseDir}}  -> {isFile, isDirectory, isSymlink, size, mtime, atime,
//                                                 readonly, mode}   (times in ms since 1970, or null)
//   truncate {path, len?, options: {baseDir}}                -> null

#include <functional>
#include <string>

#include "platform/call.hpp"
#include "platform/result.hpp"

namespace plugins::files {

using Operation = std::function<platform::Result<platform::Json>(const platform::Call&)>;

// The operation of this name, or an empty function when the plug-in has none by that name.
Operation find_operation(const std::string& name);

// Operations of the granted list that this platform does not offer: answered with a clear
// rejection rather than as unknown.
bool is_unsupported_operation(const std::string& name);

}  // namespace plugins::files
