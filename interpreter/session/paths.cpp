/*
 * Splits, joins and classifies paths. Classification looks only at a leading '/', splitting
 * accepts both '/' and '\', and joining adds '/'. MakeAbsolutePath builds on ClassifyPath and
 * JoinPath to put the working directory in front of a relative path.
 */
#include "interpreter/session/paths.h"

#include "interpreter/console/working_directory.h"

namespace {
bool IsSeparator(char c) { return c == '/' || c == '\\'; }
}  // namespace

PathKind ClassifyPath(std::string_view path) {
  // The quote is dropped before the empty test, so a lone '"' counts as empty, and "\"/tmp" counts
  // as absolute.
  if (!path.empty() && path.front() == '"') path.remove_prefix(1);
  if (path.empty()) return PathKind::kEmpty;
  return path.front() == '/' ? PathKind::kAbsolute : PathKind::kRelative;
}

std::string JoinPath(std::string_view folder, std::string_view subfolder, std::string_view name) {
  std::string path;
  for (std::string_view part : {folder, subfolder}) {
    if (part.empty()) continue;
    path += part;
    // path.back() is valid because the part just appended is non-empty; folder "a/", subfolder "b"
    // and name "c" give "a/b/c".
    if (!IsSeparator(path.back())) path += '/';
  }
  path += name;
  return path;
}

size_t FindLastPathSeparator(std::string_view path) { return path.find_last_of("/\\"); }

std::string_view FolderOfPath(std::string_view path) {
  const size_t at = FindLastPathSeparator(path);
  if (at == std::string_view::npos) return {};
  // A separator at position 0 keeps the root: "/x" gives "/", while "a/b" gives "a".
  return at == 0 ? path.substr(0, 1) : path.substr(0, at);
}

std::string MakeAbsolutePath(std::string_view path) {
  if (ClassifyPath(path) != PathKind::kRelative) return std::string(path);
  // Only one leading "./" is dropped, so "./x" becomes "<working directory>/x".
  if (path.size() >= 2 && path[0] == '.' && IsSeparator(path[1])) path.remove_prefix(2);
  const char* folder = GetWorkingDirectory(false);
  // When the working directory is unknown, JoinPath with an empty folder returns the path
  // unchanged, still relative.
  return JoinPath(folder ? folder : "", {}, path);
}

void AppendTrailingSeparator(std::string& folder) {
  if (folder.empty() || !IsSeparator(folder.back())) folder += '/';
}

void ConvertSlashesToBackslashes(std::string& path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
}
