#pragma once
// Operating-system services of the session: starting programs and the user's own
// operating-system commands, the program folder, and file times.
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// Starts a program (found along PATH when the name holds no '/') with its arguments, no
// shell in between. 0 when the start succeeded (when waiting: the program ended with a
// non-negative code); otherwise the negative result after message 402 with the name: -1
// for a failed start, or the program's negative exit code (statuses 128-255 arrive as
// their negative counterparts).
int SpawnProgram(bool wait, const std::string& program, const std::vector<std::string>& arguments,
                 const char* nameForMessages);
// Runs the user's command through the shell and waits; an empty command starts an
// interactive shell. Returns the command's exit code.
int RunSystemCommand(const char* command);
// The '!' line: once per session the user types a code of four random capital letters
// before the first command runs; an empty answer cancels the command.
void ConfirmSystemCommand(const char* command);
// 1: the Unix family (the value the program's checks treat as "any other system").
int GetOperatingSystemFamily();

// At start-up: the folder of the executable becomes the program folder.
void FindProgramDirectory(int argc, char** argv);
// When the program path and the first argument are absolute paths in the same folder,
// that folder becomes the working directory.
void ChangeToCommandFileFolder(int argc, char** argv);

// The modification time (or last access time), 0 when the file cannot be examined.
std::time_t GetFileTime(const char* path, bool modification);
// Seconds since that time, 0 when not known or in the future.
long GetFileAgeSeconds(const char* path, bool modification);
// True when the file opens for reading and writing.
bool FileIsWritable(const char* path);
