#pragma once
// Command files: opening one by name, running it nested inside the current one, resuming
// a file that stopped or returned, and stopping the file being read.
#include <cstdint>
#include <cstdio>

// Opens a command file for reading (binary: reading goes by file position). The name may
// be quoted and may be an absolute path. Tried as given, then (without a command-file
// extension) with ".vx" and with ".txt" appended; last the failed open is reported, which
// returns input to the console. A file that opens with another extension gets message
// 221 (not the program's own scratch files). With commandFileNamesOnly set, a name that
// is not a command-file name clears it and gives null at once, without a report.
std::FILE* OpenRunFile(const char* name, bool* commandFileNamesOnly = nullptr);

// Run or Load with a file name: the file is read as the current command file until it
// ends or says RETURN (it is closed then), and the file and input mode before it are
// restored; while it is stopped, the console is read inside it. Its first
// command takes the Run command's number (except inside a macro file). 254 when it ran;
// when it does not open, 255 for a name that is no command-file name while
// commandFileNamesOnly is set (the text may still be something else), else 0.
uint8_t RunCommandFile(const char* name, bool commandFileNamesOnly);

// A bare Run or Load: reading of the open command file goes on after the command where it
// stopped (254), or message 104 when none is open (0).
uint8_t ResumeRunFile();

// Returns input to the console while a file is being read (a command file stays open for
// a later Run): true then, with message 168, which a stop through the message escape prints
// once per command number and any other stop (alwaysReport) every time.
bool StopRunFile(bool alwaysReport);
