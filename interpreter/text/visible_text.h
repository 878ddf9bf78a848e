#pragma once
// Texts shown back to the user as they were typed, without the bytes a terminal would act on:
// control bytes, and bytes that are no printable UTF-8 character, are written as \xNN.
#include <cstddef>
#include <string>
#include <string_view>

// The length of the printable UTF-8 character (U+00A0 or above, no surrogate) that begins
// the text, or 0 when the text does not begin with one.
size_t PrintableUtf8Length(std::string_view text);

// The text with every byte below 32, the byte 127 and every byte above 127 that is not part
// of a printable UTF-8 character written as \xNN (upper-case hex digits).
std::string MakeVisibleText(std::string_view text);

// The character that begins the text, for a message: a printable UTF-8 character with its
// code point ("µ (U+00B5)"), any other byte escaped with its code ("\x1B (unsigned char 27)").
std::string DescribeLeadingCharacter(std::string_view text);
