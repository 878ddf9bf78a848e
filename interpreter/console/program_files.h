#pragma once
// The program's own resource files (messages, help, templates), found along the program
// folders: the working directory, the folder of the executable, the folders named by the
// environment variable "PathToKinetra", then those of PATH.
#include <cstdio>
#include <string>
#include <vector>

inline constexpr char kToolboxFolder[] = "KtToolbox";
inline constexpr char kProgramFilesFolder[] = "KtProgramFiles";

// The value of "PathToKinetra" (leading blanks dropped), read once; null when unset or empty.
const char* GetPathToKinetraValue();
// The folders of "PathToKinetra" (separated by ';' or ':'), read once; empty when unset.
const std::vector<std::string>& GetPathToKinetraFolders();
// The folders searched, in order.
std::vector<std::string> GetProgramFolders();

// Opens KtToolbox/[subfolder/]name in the first program folder where it opens. The full
// path is left in foundPath. With report, a failure lists where the file must be.
std::FILE* OpenProgramFile(const char* subfolder, const char* name, const char* mode, bool report,
                           std::string* foundPath);
// Says on the console that KtToolbox/<relative> was not found and where it must be.
void ReportMissingProgramFile(const std::string& relative);
// KtToolbox/KtProgramFiles/name; then, with tryToolboxRoot, KtToolbox/name; then the bare
// name along the same folders.
std::FILE* OpenProgramFileForReading(const char* name, bool report, bool tryToolboxRoot,
                                     std::string* foundPath = nullptr);
