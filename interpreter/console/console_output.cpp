#include "interpreter/console/console_output.h"

#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"

void PutConsoleChar(int c) {
  if (GetSettings().screenDisplay == kNone) return;
  std::putchar(c);
}

void PutCharToStream(int c, std::FILE* stream) {
  if (stream == stdout || stream == nullptr) {
    PutConsoleChar(c);
  } else {
    std::fputc(c, stream);
  }
}

void PutConsoleText(std::string_view text) {
  for (char c : text) PutConsoleChar(static_cast<unsigned char>(c));
}

void FlushConsole() { std::fflush(stdout); }
