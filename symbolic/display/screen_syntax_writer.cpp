#include "symbolic/display/screen_syntax_writer.h"

#include <cctype>
#include <cstddef>

#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "symbolic/display/console_transcripts.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_scan.h"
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
  out += std::to_string(number);
}

void ScreenSyntaxWriter::MakeDerivativeName(const Symbol& symbol, std::string& out) {
  out = symbol.name ? symbol.name : "";
}

unsigned ScreenSyntaxWriter::WriteText(const char* text) {
  if (!text) return Column();
  const bool legacy = GetSettings().legacyDefaults;
  const char* wordEnd = nullptr;  // inside a word that is written whole up to here
  for (const char* p = text; *p; ++p) {
    const char c = *p;
    if (c == '\r') {
      Column() = 0;
      continue;
    }
    if (c == '\n') {
      PutOutputChar('\n');
      Column() = 0;
      continue;
    }
    if (c == '\t') {
      WriteText(Indent());
      continue;
    }
    const unsigned width = EffectiveLineWidth();
    if (wordEnd && p < wordEnd) {
      PutOutputChar(static_cast<unsigned char>(c));
      ++Column();
      continue;
    }
    wordEnd = nullptr;
    // A name, number or unit vector is never split: one that does not fit goes to the
    // next line whole (or, longer than a whole line, stays on this one).
    if (const size_t word = WordLengthAt(text, p); word > 1) {
      const unsigned indent = ContinuationIndent();
      if (Column() + word > width && Column() > indent && indent + word <= width) WriteContinuation();
      wordEnd = p + word;
      PutOutputChar(static_cast<unsigned char>(c));
      ++Column();
      continue;
    }
    const long room = static_cast<long>(width) - static_cast<long>(Column());
    if (room <= 1 && c == ' ') {  // a blank at the edge is dropped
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
      if (!legacy) {
        while (*p == ' ') ++p;
        if (!*p) break;
        if (*p == '\n' || *p == '\r' || *p == '\t') {
          --p;  // handled as itself by the loop, without a continuation line
          continue;
        }
      }
      WriteContinuation();
    }
    PutOutputChar(static_cast<unsigned char>(*p));
    ++Column();
  }
  return Column();
}

unsigned ScreenSyntaxWriter::ContinuationIndent() const {
  unsigned digits = CountCommandNumberDigits();
  if (digits < 1) digits = 1;  // before the first prompt there is still one digit of room
  return digits + kPromptWidthBeyondDigits;
}

void ScreenSyntaxWriter::WriteContinuation() {
  const unsigned indent = ContinuationIndent();
  PutOutputChar('\n');
  for (unsigned i = 0; i < indent; ++i) PutOutputChar(' ');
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
