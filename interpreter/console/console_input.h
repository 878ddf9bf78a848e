#pragma once
// Console input: command lines, single keys, yes/no questions and "Press Enter" pauses.
// At the end of redirected input a pause returns, but a question ends the program as the
// command reader does: nobody is left to answer it, and a guessed answer would let a
// command file go on from a state its author never chose.
#include <cstddef>
#include <string>

inline constexpr size_t kCommandLineSize = 2048;
inline constexpr size_t kAnswerLineSize = 200;

// True when standard input is a console (a terminal).
bool IsStdinConsole();
// Reads one line (newline removed) into buffer. An over-long line prints message 026 and
// is read again. At the end of input: at a console message 023 and an empty line; with
// redirected input message 309 and the abnormal end of the program.
void ReadConsoleLine(char* buffer, size_t size);
// The end of standard input met by the command reader or a question: at a console message
// 023 (and the caller goes on); with redirected input message 309 and the abnormal end.
void HandleConsoleEndOfFile();
// Reads a command line; with record it goes to both transcripts; with normalise it is
// normalised. True when a non-empty command remains.
bool ReadConsoleCommand(char* buffer, size_t size, bool record, bool normalise);
// One answer line of at most limit - 1 characters (newline removed); false at the end
// of input.
bool ReadConsoleAnswer(std::string& line, size_t limit);
// The same for the answer to a question: false only at the end of a console's input; the
// end of redirected input ends the program (message 309).
bool ReadQuestionAnswer(std::string& line, size_t limit);
// The first character of a 200-character answer line ('\0' for an empty line or the end).
int ReadConsoleFirstChar();
// One key (raw at a console, else the first character of the next line), echoed when
// asked; -1 at the end of input.
int ReadConsoleKey(bool echo);
// Reads answers until one begins with Y or N (any case): at a terminal single keys (no
// Enter), else lines. The end of a terminal's input (Control-D) answers No; the end of
// redirected input ends the program (message 309).
bool AskYesNo();
// Prints the text as a literal message (or "\nPress Enter to continue. ") and reads a
// line; true when the answer began with a printable character.
bool PressEnterToContinue(const char* text);
// Whether a pause the program takes by itself may wait for an answer: only a reader at a
// terminal is asked. Redirected input is not read, for the line read would be a command lost,
// nor is anyone asked when waits are skipped. Questions (yes/no, Input values) and the waits
// a user asks for (the Pause command, SetLineStepping) read their answer from any input.
bool HasReaderAtTerminal();
// The "Press Enter" pause when the program takes it by itself (after a warning, a listing,
// the \p=0 escape of a message or an Echo, the out-of-memory report) rather than at a Pause:
// only for a reader at a terminal.
void PauseForReader(const char* text);
