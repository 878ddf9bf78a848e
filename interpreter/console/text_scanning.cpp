/*
 * Skips identifier characters, and finds the closer of a bracket or quote, reporting when there is
 * none.
 */
#include "interpreter/console/text_scanning.h"

#include "interpreter/messages/print_message.h"
#include "interpreter/text/text_utils.h"

const char* SkipIdentifierChars(const char* text) {
  while (text && (IsLetterOrDigit(static_cast<unsigned char>(*text)) || *text == '_')) ++text;
  return text;
}

char* SkipIdentifierChars(char* text) {
  return const_cast<char*>(SkipIdentifierChars(static_cast<const char*>(text)));
}

const char* FindClosingBracketOrReport(const char* text) {
  if (!text || !*text) return nullptr;
  const char opener = *text;
  // For a quote the search starts after it, so the opening quote is not taken as its own closer.
  const char* close = opener == '"' ? FindClosingBracket(text + 1, '"') : FindClosingBracket(text, opener);
  if (!close) PrintCharacterMessage("279", opener, text);
  return close;
}
