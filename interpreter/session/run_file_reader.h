#pragma once
// Reading one logical command from a command, macro or function file: physical lines
// echoed under the prompt (the current command file), normalised, joined across '&'
// continuation lines, macro arguments substituted, and IF/ELSEIF/ELSE chains decided.
#include <cstdint>
#include <cstdio>
#include <string>

// The command that tells the loop that a block begins: the stop offset and the file
// position have been set to run it.
inline constexpr char kBlockBeginsCommand[] = "\x01";
inline bool IsBlockBeginsCommand(const char* command) {
  return command && command[0] == '\x01' && command[1] == '\0';
}

// Reads the next logical command of `file` into buffer (kCommandLineSize bytes).
// `arguments` (argumentCount texts, each ended by a zero byte) marks a macro or function
// file: '%' lines are skipped and the references #n#, #NUM_ARGS#, #NEWTONIAN# replaced.
// *stopOffset is the end of the block being read (0 outside blocks); the reader moves it
// when a block begins. A joined command is returned in buffer when it fits, else in
// storage tied to buffer, or in *heapCommand when given.
// Returns the command; an empty command for a skipped false branch (and, in a command
// file, after an error, which stops the file); kBlockBeginsCommand; or null at the end of
// the file (buffer empty) or after an error in a macro or function file (buffer not empty).
char* ReadRunFileCommand(char* buffer, std::FILE* file, uint32_t argumentCount, const char* arguments,
                         long* stopOffset, std::string* heapCommand = nullptr);
