// The echo of an expression as an input line with names replaced by their values' texts.
#include <cctype>
#include <cstring>
#include <vector>

#include "interpreter/messages/print_message.h"
#include "interpreter/text/text_utils.h"
#include "interpreter/console/console_input.h"
#include "interpreter/console/line_normalizer.h"
#include "symbolic/display/screen_syntax_writer.h"

namespace {

// Characters that continue a name: a match must not touch one on either side.
bool IsNameContinuation(char c) {
  // With '\'' and '>' counted, a name directly followed by either is not matched.
  return std::isalnum(static_cast<unsigned char>(c)) || c == '\'' || c == '>' || c == '_';
}

}  // namespace

// At each position the names are tried in array order, and the first whole-word match decides.
// When ask is set, each occurrence is confirmed through AskYesNo. A refusal ends the search at
// that position, so later names are not tried there, and the scan moves on by one character.
std::string ScreenSyntaxWriter::EchoWithSubstitution(bool ask, ExprNode* expression,
                                                     const char* const* names,
                                                     const char* const* replacements,
                                                     size_t count, unsigned digits) {
  const std::string written = WriteExpressionToText(expression, digits);
  if (ask) PrintMessage("562", {written.c_str()});
  std::vector<char> line(written.begin(), written.end());
  line.push_back('\0');
  // The scan works on the normalised text, so blanks next to operators are gone and anything after
  // a '%' is dropped.
  NormalizeCommandLine(line.data(), line.size());
  const char* text = line.data();
  const size_t length = std::strlen(text);

  std::string result;
  result.reserve(length);
  for (size_t i = 0; i < length;) {
    bool replaced = false;
    if (i == 0 || !IsNameContinuation(text[i - 1])) {
      for (size_t k = 0; k < count; ++k) {
        const char* name = names[k];
        const size_t n = name ? std::strlen(name) : 0;
        // The length test keeps the comparison inside the text, and text[i + n] is at worst the
        // terminating NUL, which is not a continuation.
        if (n == 0 || n > length - i || !StringsEqualN(text + i, name, n) ||
            IsNameContinuation(text[i + n])) {
          continue;
        }
        const char* replacement = replacements[k] ? replacements[k] : "";
        bool take = true;
        if (ask) {
          PrintMessage("563", {name, replacement});
          take = AskYesNo();
        }
        if (take) {
          result += '(';
          result += replacement;
          result += ')';
          // Scanning resumes after the name, so replacement text is never searched again. For
          // example, names {"x"} and replacements {"y+1"} turn "x*x2" into "(y+1)*x2".
          i += n;
          replaced = true;
        }
        break;
      }
    }
    if (!replaced) result += text[i++];
  }
  return result;
}
