#include "symbolic/display/screen_syntax_writer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstddef>
#include <cstring>

#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "symbolic/display/console_transcripts.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_scan.h"
#include "interpreter/symbols/symbol_table.h"
#include "symbolic/writer/unnamed_reference.h"

namespace {

// The session's display writer. Its construction touches only constant-initialised state,
// so it may run before any other global object of the program is built.
ScreenSyntaxWriter gScreenWriter;

// The prompt "-> (n) " is as wide as the line number's digits plus 6.
constexpr unsigned kPromptWidthBeyondDigits = 6;

bool IsWordChar(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '_' || c == '.' || c == '\'' || c == '>';
}

// The length of the word (a name, a number with its exponent, a unit vector such as Nx>)
// that begins at p, or 0 when no word begins there.
size_t WordLengthAt(const char* text, const char* p) {
  if (!IsWordChar(*p) || *p == '>' || (p > text && IsWordChar(p[-1]))) return 0;
  const char* q = p;
  for (;;) {
    if (IsWordChar(*q)) {
      ++q;
    } else if ((*q == '+' || *q == '-') && q > p && (q[-1] == 'E' || q[-1] == 'e') &&
               std::isdigit(static_cast<unsigned char>(*p)) && std::isdigit(static_cast<unsigned char>(q[1]))) {
      ++q;  // the sign of a number's exponent
    } else {
      break;
    }
  }
  return static_cast<size_t>(q - p);
}

}  // namespace

ScreenSyntaxWriter& GetScreenSyntaxWriter() { return gScreenWriter; }
SyntaxWriter& GetDisplaySyntaxWriter() { return gScreenWriter; }

ScreenSyntaxWriter::ScreenSyntaxWriter() {
  ResetSyntaxWriterFields();
  SetUpSyntaxWriter(kProblemAlgebraic, nullptr, nullptr);
  ShareColumn(&GetTranscriptState().displayColumn);
}

std::FILE* ScreenSyntaxWriter::OutputStream() const {
  return outputStream ? outputStream : GetResponseTranscript();
}

ScreenSyntaxWriter::~ScreenSyntaxWriter() {
  // At exit the pools may already be gone: only the current-writer pointer is cleared.
  if (GetWriterSessionState().currentWriter == this) GetWriterSessionState().currentWriter = nullptr;
}

void ScreenSyntaxWriter::IndexedName(unsigned long number, std::string& out) {
  MakeLoopIndexName(out);
  char digits[24];
  const auto written = std::to_chars(digits, digits + sizeof digits, number);
  out.append(digits, written.ptr);
}

std::string_view ScreenSyntaxWriter::SpellName(const Symbol& symbol) {
  // GetVariableName's spelling of a named scalar on the display, with no program names:
  // IndexedName's for an intermediate variable, MakeDerivativeName's for any other.
  const bool namedScalar = symbol.kind > kKindImaginary && symbol.kind <= kKindUnassignedScalar &&
                           symbol.name && *symbol.name && !HasProgramNames();
  if (!namedScalar) return SyntaxWriter::SpellName(symbol);
  if (symbol.name != kZeeVariableName) return symbol.name;
  const std::string_view stem = LoopIndexStem(stemScratch_);
  if (stem.size() + 24 > sizeof spelling_) return SyntaxWriter::SpellName(symbol);
  // The number's decimal digits, as IndexedName writes them.
  char digits[16];
  char* first = digits + sizeof digits;
  uint32_t number = symbol.rows;
  do {
    *--first = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  const size_t count = static_cast<size_t>(digits + sizeof digits - first);
  char* out = spelling_;
  for (const char c : stem) *out++ = c;
  for (; first < digits + sizeof digits; ++first) *out++ = *first;
  *out = '\0';
  return std::string_view(spelling_, stem.size() + count);
}

void ScreenSyntaxWriter::MakeDerivativeName(const Symbol& symbol, std::string& out) {
  out = symbol.name ? symbol.name : "";
}

unsigned ScreenSyntaxWriter::WriteText(const char* text) {
  if (!text) return Column();
  // Nothing written here changes the width or the prompt's number, so both hold for the
  // whole text.
  const unsigned width = EffectiveLineWidth();
  {
    // A text without line ends, returns or tabs that ends at least two columns before the
    // width meets none of the rules below (each character has room for three): it is
    // written as it is.
    size_t length = 0;
    bool plain = true;
    for (const char* p = text; *p; ++p, ++length) {
      if (*p == '\n' || *p == '\r' || *p == '\t') {
        plain = false;
        break;
      }
    }
    if (plain && static_cast<uint64_t>(Column()) + length + 2 <= width) {
      if (length) PutOutputText(text, length);
      Column() += static_cast<uint32_t>(length);
      return Column();
    }
  }
  const bool legacy = GetSettings().legacyDefaults;
  unsigned indent = 0;
  bool indentKnown = false;
  // What is written is the text itself with pieces left out and line breaks put in: the
  // characters written since the last such piece go out in one call.
  const char* run = text;
  auto flush = [&](const char* upTo) {
    if (upTo > run) PutOutputText(run, static_cast<size_t>(upTo - run));
  };
  const char* p = text;
  for (; *p; ++p) {
    const char c = *p;
    if (c == '\r') {
      flush(p);
      run = p + 1;
      Column() = 0;
      continue;
    }
    if (c == '\n') {
      Column() = 0;
      continue;
    }
    if (c == '\t') {
      flush(p);
      run = p + 1;
      WriteText(Indent());
      continue;
    }
    // A name, number or unit vector is never split: one that does not fit goes to the
    // next line whole (or, longer than a whole line, stays on this one).
    if (const size_t word = WordLengthAt(text, p); word > 1) {
      if (!indentKnown) {
        indent = ContinuationIndent();
        indentKnown = true;
      }
      if (Column() + word > width && Column() > indent && indent + word <= width) {
        flush(p);
        run = p;
        WriteContinuation();
      }
      Column() += static_cast<unsigned>(word);
      p += word - 1;
      continue;
    }
    const long room = static_cast<long>(width) - static_cast<long>(Column());
    if (room <= 1 && c == ' ') {  // a blank at the edge is dropped
      flush(p);
      run = p + 1;
      Column() = width;
      continue;
    }
    bool fits;
    if (room >= 3 || (room == 2 && p != text)) {
      fits = true;
    } else if (room >= 1) {
      fits = p[1] == '\0' || p[1] == '\n' || p[1] == ' ';
    } else {
      fits = false;
    }
    if (!fits) {
      flush(p);
      if (!legacy) {
        while (*p == ' ') ++p;
        run = p;
        if (!*p) break;
        if (*p == '\n' || *p == '\r' || *p == '\t') {
          --p;  // handled as itself by the loop, without a continuation line
          continue;
        }
      }
      run = p;
      WriteContinuation();
    }
    ++Column();
  }
  flush(p);
  return Column();
}

unsigned ScreenSyntaxWriter::ContinuationIndent() const {
  unsigned digits = CountCommandNumberDigits();
  if (digits < 1) digits = 1;  // before the first prompt there is still one digit of room
  return digits + kPromptWidthBeyondDigits;
}

void ScreenSyntaxWriter::WriteContinuation() {
  const unsigned indent = ContinuationIndent();
  // A line end and the blanks of the indent (which is never wider than a few digits).
  char line[64];
  const size_t n = std::min<size_t>(sizeof line, indent + 1u);
  line[0] = '\n';
  std::memset(line + 1, ' ', n - 1);
  PutOutputText(line, n);
  for (size_t i = n - 1; i < indent; ++i) PutOutputChar(' ');
  Column() = indent;
}

ExprNode* ScreenSyntaxWriter::FindLastShortTerm(ExprNode* expression) {
  if (GetSettings().legacyDefaults || !expression) return nullptr;
  if (GetExpressionType(expression) != kTypeVector) return nullptr;
  ExprNode* lastPlus = nullptr;
  unsigned tokensAfter = 0;
  long depth = 0;
  for (ExprNode* node = expression; node; node = node->next) {
    if (node->kind == kNodeOpen) ++depth;
    if (node->kind == kNodeClose) --depth;
    if (node->kind == kNodePlus && depth == 0) {
      lastPlus = node;
      tokensAfter = 0;
    } else {
      ++tokensAfter;
    }
  }
  return lastPlus && tokensAfter <= 10 ? lastPlus : nullptr;
}

void ScreenSyntaxWriter::WriteAssignment(const char* name, ExprNode* expression,
                                         std::FILE* stream) {
  if (GetSettings().screenDisplay != kOn) return;
  if (expression && expression->kind == kNodeMatrix && !expression->next && expression->GetSymbol()) {
    WriteMatrixAssignment(name, *expression->GetSymbol(), stream);
    return;
  }
  if (RefuseUnnamedReference(expression, name)) return;
  if (!stream) PrintPrompt(PromptKind::kResponse, true);
  SyntaxWriter::WriteAssignment(name, expression, stream);
}

unsigned ScreenSyntaxWriter::SetDisplayDigits(unsigned digits) {
  if (digits == 0) digits = 1;
  if (digits > 17) digits = 17;
  GetSettings().digits = digits;
  numberDigits = static_cast<int32_t>(digits);
  return digits;
}

std::string ScreenSyntaxWriter::FormatDisplayIndex(unsigned index) const {
  return std::to_string(static_cast<unsigned long>(index) + IndexOrigin());
}
