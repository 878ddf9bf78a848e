#pragma once
// File-name arguments of commands and the extensions of command files.

// True for "vx" and "txt" (any case), the extensions of command files.
bool IsCommandFileExtension(const char* extension);
// The text after the last '.' of the file name (the part after the last '/'), or null when
// it has none. Dots in folder names ("../dir.v2/run") are not extensions.
const char* GetFileExtension(const char* name);
// True for the command words whose arguments are file or folder names (Run, Load, Save,
// SaveOverwrite, Print, Plot, SetWorkingDirectory, SetScratchDirectory and their other
// spellings): after such a word a blank before '/' begins an absolute path.
bool IsFileNameCommandWord(const char* word);
// The argument without its leading blanks when it can be a file name: it begins with a
// letter, a digit, '.', '/', '\', '_', or a closed double-quoted string. Otherwise null.
const char* CheckFileNameArgument(const char* text);
