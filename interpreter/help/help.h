#pragma once
// Help: the entry of a keyword or topic from the help text files, the examples that go with
// it, and the whole help written as one HTML page with linked keywords.
//
// Help files ("HelpKt.txt", then "HelpVx.txt" for the older dialect) hold entries: a line
// that does not begin with '%', then a run of '%' lines. The first of them is the key line,
// "%Topic ..." (the topic word straight after the '%'); the rest are the entry's text, shown
// without their '%'.
#include <cstdint>
#include <cstdio>
#include <string>

inline constexpr char kHelpFileName[] = "HelpKt.txt";
inline constexpr char kLegacyHelpFileName[] = "HelpVx.txt";
inline constexpr char kHelpPageName[] = "KinetraHelp.html";
inline constexpr char kHelpExamplesFolder[] = "KtHelpExamples";

// Help on a topic (null: the general help). 254 when something was shown, else 0.
uint8_t ExecuteHelpCommand(const char* topic);
// Help written straight before an operator word (HELP+, HELP[]): the operator's entry.
uint8_t ExecuteOperatorHelp(const char* operatorWord);
// The entry of the topic from the help files, else the help lines of the topic's macro or
// function file; message 196 (unknown topic) or 326 (a keyword without help) otherwise.
bool ShowHelpTopic(const char* topic, bool recognised);
// Searches one help file; for the topic "KinetraHelp.html" every entry is written to that
// page in the working directory. True when found (or written).
bool SearchHelpFile(const char* topic, const char* helpFileName);
// The examples of a topic: on the console after a question, or every line into the page.
void MapHelpSymbolTopic(const char* topic, std::FILE* html);
// Opens KtToolbox/KinetraHelp.html of the program folders with the desktop's program.
bool OpenHelpHtmlPage();
// The examples key of a topic: the operator keys, or the topic itself.
std::string HelpExamplesKey(const char* topic);
