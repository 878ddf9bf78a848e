#pragma once
// Messages whose arguments are numbers or automatic names, and the warning given once per
// name and command. Numbers are matrix positions: they are written through the display
// writer's index formatting (counted from its index origin).
#include <string>

// The message with (name, number), or (number) without a name.
void ReportNumberMessage(const char* number, const char* name, unsigned value);
// With oneNumber set, the first value (the second when the first is 0) through
// ReportNumberMessage and oneNumberMessage; otherwise twoNumberMessage with (name, first,
// second), or (first, second) without a name.
void ReportTwoNumberMessage(const char* name, unsigned first, unsigned second, bool oneNumber,
                            const char* oneNumberMessage, const char* twoNumberMessage);
// Message 502 with (name, first, third, second).
void ReportThreeNumberMessage(const char* name, unsigned first, unsigned second, unsigned third);
// Message 396 with the automatic names of the quantity for (a, b) and for (b, a).
void ReportQuantityNamePair(char kind, const char* a, const char* b);
// Message 434 when an earlier call raised the notice (it is then lowered); raise sets it
// for the next call.
void PrintPendingNotice434(bool raise);
// Message 187, then 767, both with the text.
void ReportBadArgumentWithHint(const char* text);

// Message 464 (text, name), at most once per name (ignoring case) within one command; with
// remember the name is kept for that test. Unless the command number is still the one of
// the previous call, or a plain expression is being evaluated, the very first warning of
// the session is followed by message 465, and every one by a pause that halves each time.
void WarnOncePerLine(const char* text, const char* name, bool remember);

// A number as the assignment messages show it (the display writer's number format).
std::string FormatMessageNumber(double value);
