#pragma once
// Small path helpers. There are no drive letters: a path that begins with '/' is
// absolute. Both '/' and '\' count as separators when a path is taken apart, so names
// written for other systems still split where the user meant; joined paths use '/'.
#include <string>
#include <string_view>

enum class PathKind { kEmpty, kAbsolute, kRelative };

// A leading double quote is skipped.
PathKind ClassifyPath(std::string_view path);
// Each non-empty folder followed by '/' unless it already ends in a separator, then the name.
std::string JoinPath(std::string_view folder, std::string_view subfolder, std::string_view name);
// Position of the later of the last '/' and the last '\', npos when none.
size_t FindLastPathSeparator(std::string_view path);
// The folder part (text before the last separator), empty when there is none.
std::string_view FolderOfPath(std::string_view path);
// A relative path gets the working directory in front ("./" dropped first).
std::string MakeAbsolutePath(std::string_view path);
void AppendTrailingSeparator(std::string& folder);
void ConvertSlashesToBackslashes(std::string& path);
