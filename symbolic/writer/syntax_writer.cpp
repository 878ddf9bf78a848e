#include "symbolic/writer/syntax_writer.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "interpreter/console/console_output.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/settings.h"
#include "interpreter/text/text_utils.h"
#include "symbolic/display/console_transcripts.h"
#include "symbolic/expr/builtin_symbols.h"
#include "symbolic/writer/unnamed_reference.h"
#include "interpreter/input/input_state.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_table.h"

namespace {

WriterSessionState gWriterState;

// Function names of the base syntax, in slot order.
constexpr const char* kBaseFunctionNames[] = {
    "sqrt",  "abs",   "sin",  "cos",   "tan",   "exp",  "asin",
    "acos",  "atan",  "atan2", "log",  "log10", "sinh", "cosh",
    "tanh",  "ceil",  "floor", "int",  "round", "sign", "sign0IsPositive1",
    "sign0IsNegative1", "signDerivative", "factorial"};
static_assert(sizeof kBaseFunctionNames / sizeof kBaseFunctionNames[0] ==
              static_cast<size_t>(WriterFunction::kFactorial) + 1);

// Letters tried after "z" for intermediate-variable stems; the last one is never used.
constexpr char kLoopStemLetters[] = "zijklmnopqrstuvwxyabcdefgh";

// The stem MakeLoopIndexName found last, with what the search depends on.
struct LoopStemMemo {
  uint64_t names = 0;  // GetSymbolNamesGeneration() when it was found
  bool fortran = false;
  const char* nameCase = nullptr;
  std::string stem;
};
LoopStemMemo gLoopStem;

bool IsScalarKind(char kind) { return kind >= kKindImaginary && kind <= kKindUnassignedScalar; }

// Room for the ODE states or derivatives: every variable and specified quantity and their
// derivatives (also after they became generalized speeds).
int32_t CountStateCandidates() {
  const SegmentedArray& pool = GetMemoryPools().symbolPool;
  int32_t count = 0;
  for (uint64_t i = 0; i < pool.count; ++i) {
    switch (ElementAt<Symbol>(pool, i)->kind) {
      case kKindVariable: case kKindVariableDt: case kKindVariableDt2:
      case kKindSpecified: case kKindSpecifiedDt: case kKindSpecifiedDt2:
      case kKindSpeedFromConstant: case kKindSpeedFromSpecified: case kKindSpeedFromVariable:
      case kKindSpeedDtFromSpecified: case kKindSpeedDtFromVariable:
        ++count;
        break;
      default:
        break;
    }
  }
  return count;
}

// An empty per-command column list with room for capacity cells.
Symbol* NewEmptyStateMatrix(int32_t capacity) {
  auto* matrix = static_cast<Symbol*>(AllocateTemporaryBytes(sizeof(Symbol)));
  ResetSymbol(*matrix);
  matrix->kind = kKindMatrix;
  matrix->rows = 0;
  matrix->cols = 1;
  const uint64_t bytes = static_cast<uint64_t>(capacity) * sizeof(ExprNode*);
  matrix->value.cells = static_cast<ExprNode**>(AllocateTemporaryBytes(bytes));
  if (matrix->value.cells) std::memset(matrix->value.cells, 0, bytes);
  return matrix;
}

bool IsBreakableAt(const char* text, size_t position) {
  const unsigned char c = static_cast<unsigned char>(text[position]);
  if (std::isalnum(c) || c == '.' || c == '_') return true;
  return (c == '+' || c == '-') && std::isdigit(static_cast<unsigned char>(text[position + 1]));
}

bool IsOperandEnd(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == ')' || c == ']';
}

// Whether a line may end after the character `last` (other than a blank), `before` being
// the one written before it: after a comma or a semicolon, an assignment or comparison, or
// an operator with an operand on its left; not after "(" (a cast or the first argument),
// a unary sign, a single "&" (an address) or "!", nor inside a name or number.
bool IsBreakAfter(char last, char before) {
  switch (last) {
    case ',': case ';': case '=': case '<': case '>': case '{':
      return true;
    case '+': case '-':
      return IsOperandEnd(before);
    case '*': case '/': case '^':
      return true;
    case '&': case '|':
      return before == last;
    default:
      return false;
  }
}

}  // namespace

WriterSessionState& GetWriterSessionState() { return gWriterState; }

SyntaxWriter& GetCurrentSyntaxWriter() {
  return gWriterState.currentWriter ? *gWriterState.currentWriter : GetDisplaySyntaxWriter();
}

SyntaxWriter::~SyntaxWriter() {
  if (gWriterState.currentWriter == this) gWriterState.currentWriter = nullptr;
}

// ---- Base bodies of the slots ----------------------------------------------------------

const char* SyntaxWriter::PiName() const { return "pi"; }

void SyntaxWriter::ElementName(std::string& out, const char* name, bool isColumn, unsigned row,
                               unsigned col) {
  MakeElementName(LanguageId(), out, name, isColumn, row, col);
}

void SyntaxWriter::WriteMatrixAssignment(const char* name, const Symbol& matrix,
                                         std::FILE* stream) {
  const bool isColumn = matrix.cols == 1;
  std::string elementName;
  for (uint32_t r = 0; r < matrix.rows; ++r) {
    for (uint32_t c = 0; c < matrix.cols; ++c) {
      ElementName(elementName, name, isColumn, r + IndexOrigin(), c + IndexOrigin());
      WriteAssignment(elementName.c_str(), matrix.value.cells[r * matrix.cols + c], stream);
    }
  }
}

bool SyntaxWriter::WriteMatrixInExpression(const Symbol&, std::FILE*) { return false; }

void SyntaxWriter::WriteOutputInit() {}
bool SyntaxWriter::WriteAuxiliaryFiles() { return true; }
bool SyntaxWriter::CheckNames() { return true; }

void SyntaxWriter::MakeDerivativeName(const Symbol& symbol, std::string& out) {
  out.clear();
  const char* name = symbol.name ? symbol.name : "";
  const char* prime = std::strchr(name, '\'');
  if (!prime) {
    out = name;
    return;
  }
  out.assign(name, static_cast<size_t>(prime - name));
  for (; *prime == '\''; ++prime) out += 'D';
  char letter = 't';
  if (const Symbol* time = GetIndependentVariableSymbol()) {
    if (time->name && IsAsciiLetter(static_cast<unsigned char>(time->name[0]))) letter = time->name[0];
  }
  out += letter;
  // A user symbol of that very spelling keeps its name: the appended letter changes case.
  if (FindSymbolWithCaseOption(out.data(), false, true)) {
    out.back() = static_cast<char>(std::islower(static_cast<unsigned char>(letter))
                                       ? std::toupper(static_cast<unsigned char>(letter))
                                       : std::tolower(static_cast<unsigned char>(letter)));
  }
}

const char* SyntaxWriter::LoopsComment() const { return nullptr; }
void SyntaxWriter::SpareSlot() {}
unsigned SyntaxWriter::IndexOrigin() const { return 1; }
const char* SyntaxWriter::CommentStart() const { return ""; }
const char* SyntaxWriter::CommentEnd() const { return ""; }
unsigned SyntaxWriter::CommentWidth() const { return 0; }
const char* SyntaxWriter::ListSeparator(bool first) const { return first ? "" : ","; }
const char* SyntaxWriter::StatementEnd() const { return ""; }
const char* SyntaxWriter::ImaginaryUnitName(const Symbol& unit) {
  if (LanguageId() >= kLanguageFortran) {
    // A program computes, reads and writes real numbers only: the Code command refuses the
    // program the unit is in.
    ++gWriterState.imaginaryUnitsWritten;
    gWriterState.imaginaryUnitName = unit.name;
  }
  return unit.name ? unit.name : "";
}
const char* SyntaxWriter::IndexOpen() const { return "("; }
const char* SyntaxWriter::IndexClose() const { return ")"; }
const char* SyntaxWriter::DerivativeArrayName() const { return "VARp"; }
const char* SyntaxWriter::LinearSolveStatement() const { return nullptr; }

const char* SyntaxWriter::FunctionName(WriterFunction function) const {
  return kBaseFunctionNames[static_cast<size_t>(function)];
}

const char* SyntaxWriter::PowerOperator() const { return "^"; }
const char* SyntaxWriter::PowerPrefix() const { return ""; }
const char* SyntaxWriter::PowerSuffix() const { return ""; }

void SyntaxWriter::WriteInputFileBorder(char c) {
  if (!inputFileStream) return;
  std::string line(58, '-');
  line += c;
  line.append(18, '-');
  line += '\n';
  std::fputs(line.c_str(), inputFileStream);
}

bool SyntaxWriter::IsModernMatlab() const { return false; }
void SyntaxWriter::WriteContinuation() {}
ExprNode* SyntaxWriter::FindLastShortTerm(ExprNode* /*expression*/) { return nullptr; }
const char* SyntaxWriter::CoefficientMatrixName() const { return "COEF"; }
const char* SyntaxWriter::RhsName() const { return "RHS"; }
void SyntaxWriter::WriteSeparatorLine(unsigned /*before*/, unsigned /*after*/) {}
void SyntaxWriter::WriteIndentedText(unsigned /*column*/, const char* /*text*/) {}
bool SyntaxWriter::Generate() { return true; }
void SyntaxWriter::SubclassOperation() {}
void SyntaxWriter::MatlabOpenOutputFiles() {}
void SyntaxWriter::MatlabIntegrationLoop() {}
bool SyntaxWriter::IsProgramWord(std::string_view /*name*/) const { return false; }
bool SyntaxWriter::FoldsNameCase() const { return false; }
std::FILE* SyntaxWriter::PlainTextStream() const { return nullptr; }
size_t SyntaxWriter::MaxNameLength() const { return 0; }

// ---- Life cycle ------------------------------------------------------------------------

void SyntaxWriter::ResetSyntaxWriterFields() {
  lineWidth = kDefaultWriterLineWidth;
  outputStream = nullptr;
  fixedWidth = false;
  inputFileStream = nullptr;
  codeArguments = nullptr;
  loopRanges = nullptr;
  std::memset(inputUnitFlags, 0, sizeof inputUnitFlags);
  std::memset(outputUnitFlags, 0, sizeof outputUnitFlags);
  fileBaseName = nullptr;
  extension = nullptr;
  equations = solvedFor = coefficientMatrix = rightHandSide = nullptr;
  equationsGiven = false;
  coupledThreshold = 2;
  numberDigits = 7;
  walkMode = walkClass = 0;
  assignmentComment = nullptr;
  problemKind = kProblemNone;
  walkOperation = 0;
  classLimit = 18;
  std::memset(helperFunctionFlags, 0, sizeof helperFunctionFlags);
  topLevel = true;
  noBreak = false;
  outputColumnWidths = nullptr;
  defaultFileQuantityList = nullptr;
  std::memset(counters, 0, sizeof counters);
  odeStates = odeDerivatives = nullptr;
  stateCapacity = 0;
  Column() = 0;
  widthRaise = 0;
  toBeSpecifiedPending = false;
  orderCheck.Stop();
  programNames_.clear();
  if (LanguageId() != kLanguageDisplay) ClearPromptedUnitsList();
}

void SyntaxWriter::SetUpSyntaxWriter(CodeProblemKind kind, LoopRange* loops,
                                     CodeArgument* arguments) {
  problemKind = kind;
  loopRanges = loops;
  codeArguments = arguments;
  gWriterState.currentWriter = this;
  if (kind == kProblemOde) {
    stateCapacity = CountStateCandidates();
    odeStates = NewEmptyStateMatrix(stateCapacity);
    odeDerivatives = NewEmptyStateMatrix(stateCapacity);
  }
  lineWidth = kDefaultWriterLineWidth;
}

void SyntaxWriter::ReleaseCurrentSyntaxWriter() {
  gWriterState.currentWriter = nullptr;
  const SegmentedArray& pool = GetMemoryPools().symbolPool;
  for (uint64_t i = 0; i < pool.count; ++i) {
    Symbol* symbol = ElementAt<Symbol>(pool, i);
    if (!IsScalarKind(symbol->kind)) continue;
    symbol->codeGenClass = 0;
    symbol->numericState = 0;
  }
}

void SyntaxWriter::DestroySyntaxWriter() {
  ResetSyntaxWriterFields();
  ReleaseCurrentSyntaxWriter();
}

// ---- Names -----------------------------------------------------------------------------

void SyntaxWriter::GetVariableName(const Symbol& symbol, std::string& out) {
  out.clear();
  const char* name = symbol.name;
  const bool hasName = name && *name;
  if (symbol.kind == kKindUnitVector || symbol.kind == kKindDyadic) {
    // The built-in unit vectors and dyadics, whatever their records hold.
    if (&symbol == GetZeroVectorPointer()) {
      out = "0>";
      return;
    }
    if (&symbol == GetUnitDyadicPointer()) {
      out = "1>>";
      return;
    }
    if (&symbol == GetSplitUnitDyadPointer()) {
      out = "SplitUnitDyad>";
      return;
    }
  }
  if (LanguageId() != kLanguageDisplay && (&symbol == GetTrueSymbol() || &symbol == GetFalseSymbol())) {
    // A program computes with truth values as the numbers 1 and 0 (its sign tests return
    // them), as the in-program run does; only the display shows the words.
    const bool fortran = LanguageId() == kLanguageFortran;
    out = &symbol == GetTrueSymbol() ? (fortran ? "1.0D0" : "1.0") : (fortran ? "0.0D0" : "0.0");
    return;
  }
  switch (symbol.kind) {
    case 0:
      return;
    case kKindImaginary:
      out = ImaginaryUnitName(symbol);
      return;

    case kKindUnitVector:
      if (hasName && symbol.rows < 3) {
        out = name;
        out += GetSettings().basisSubscripts[symbol.rows];
        out += '>';
      } else if (hasName) {
        out = name;
      } else {
        out = kUnnamedQuantityText;
        NoteUnnamedReferenceWritten();
      }
      return;
    case kKindInertiaDyadic:
    case kKindDyadic:
      if (!hasName) break;
      out = name;
      out += ">>";
      return;
    case kKindTriadic: {
      if (!hasName) break;
      // Triadic names are kept with their ">>>"; add it only when it is missing.
      out = name;
      const size_t n = out.size();
      if (n < 3 || out.compare(n - 3, 3, ">>>") != 0) out += ">>>";
      return;
    }
    default:
      if (symbol.kind >= kKindPosition && symbol.kind <= kKindVector) {
        if (!hasName) break;
        out = name;
        out += '>';
        return;
      }
      if (name == kZeeVariableName) {
        IndexedName(symbol.rows, out);
        return;
      }
      if (!hasName) break;
      if (!programNames_.empty()) {
        if (const auto found = programNames_.find(&symbol); found != programNames_.end()) {
          out = found->second;
          return;
        }
      }
      MakeDerivativeName(symbol, out);
      return;
  }
  out = kUnnamedQuantityText;
  NoteUnnamedReferenceWritten();
}

std::string SyntaxWriter::GetVariableName(const Symbol& symbol) {
  std::string out;
  GetVariableName(symbol, out);
  return out;
}

const char* SyntaxWriter::GetVariableNameText(const Symbol& symbol) {
  GetVariableName(symbol, nameText_);
  return nameText_.c_str();
}

std::string_view SyntaxWriter::SpellName(const Symbol& symbol) {
  GetVariableName(symbol, nameText_);
  return nameText_;
}

namespace {

// Every intermediate variable written asks for the stem: the last one found holds while the
// names the symbol table answers to, the language and its name-case rule are as they were.
// An exhausted search is not kept (its message belongs to the search).
bool LoopStemHolds(bool fortran) {
  return gLoopStem.names == GetSymbolNamesGeneration() && gLoopStem.fortran == fortran &&
         (!fortran || gLoopStem.nameCase == GetSettings().nameCaseSensitive);
}

}  // namespace

std::string_view SyntaxWriter::LoopIndexStem(std::string& scratch) {
  if (LoopStemHolds(LanguageId() == kLanguageFortran)) return gLoopStem.stem;
  MakeLoopIndexName(scratch);
  return scratch;
}

void SyntaxWriter::MakeLoopIndexName(std::string& out) {
  const bool fortran = LanguageId() == kLanguageFortran;
  const bool exact = !fortran;
  const uint64_t names = GetSymbolNamesGeneration();
  const char* nameCase = GetSettings().nameCaseSensitive;
  if (LoopStemHolds(fortran)) {
    out = gLoopStem.stem;
    return;
  }
  auto isFree = [&](const char* candidate) {
    out = candidate;
    if (FindSymbolWithCaseOption(out.data(), false, exact) != nullptr) return false;
    gLoopStem = {names, fortran, nameCase, out};
    return true;
  };
  if (isFree(fortran ? "Z" : "z")) return;
  if (!fortran && isFree("Z")) return;
  char candidate[3] = {'z', 0, 0};
  for (size_t i = 0; i + 1 < sizeof kLoopStemLetters - 1; ++i) {
    candidate[1] = kLoopStemLetters[i];
    if (isFree(candidate)) return;
  }
  if (!gWriterState.loopStemsExhaustedReported) {
    gWriterState.loopStemsExhaustedReported = true;
    FlushPlainText();  // the message follows what the expression wrote before it
    PrintMessage("208");
  }
  out = fortran ? "Z" : "z";
}

void SyntaxWriter::MakeElementName(SyntaxLanguage language, std::string& out, const char* name,
                                   bool isColumn, unsigned row, unsigned col) {
  char suffix[48];
  const char* format;
  switch (language) {
    case kLanguageFortran:
    case kLanguageMatlab:
    case kLanguageMatlabSFunction:
      format = isColumn ? "(%u)" : "(%u,%u)";
      break;
    case kLanguageC:
    case kLanguageCpp:
    case kLanguageCSFunction:
      format = isColumn ? "[%u]" : "[%u][%u]";
      break;
    default:
      format = isColumn ? "[%u]" : "[%u,%u]";
      break;
  }
  const int n = isColumn ? std::snprintf(suffix, sizeof suffix, format, row)
                         : std::snprintf(suffix, sizeof suffix, format, row, col);
  out = name ? name : "";
  if (n > 0 && static_cast<size_t>(n) < sizeof suffix) out += suffix;
}

void SyntaxWriter::OutputName(std::string& out, const char* name, size_t length) {
  out.clear();
  if (!name) return;
  const SyntaxLanguage language = LanguageId();
  const bool quoteDoubled = language == kLanguageFortran || language == kLanguageMatlab ||
                            language == kLanguageMatlabSFunction;
  const bool backslashed = language == kLanguageC || language == kLanguageCpp || language == kLanguageCSFunction;
  for (const char* p = name; *p && out.size() < length; ++p) {
    // Each language's string literals escape their own delimiters and escape character, so a
    // name (or units text) never ends the literal early. An escape is never cut in half.
    const bool escaped = (quoteDoubled && *p == '\'') || (backslashed && (*p == '\'' || *p == '"' || *p == '\\'));
    if (escaped) {
      if (out.size() + 2 > length) break;
      out += quoteDoubled ? '\'' : '\\';
    }
    out += *p;
  }
}

// ---- Text routing ----------------------------------------------------------------------

unsigned SyntaxWriter::BaseLineWidth() const {
  // Fixed-form Fortran has the width of its source form, whatever the setting: a statement
  // past column 72 is cut off, and one broken earlier pads a quoted text with blanks.
  const unsigned setting = fixedWidth ? 0 : GetSettings().lineWidth;
  return setting ? setting : lineWidth;
}

unsigned SyntaxWriter::EffectiveLineWidth() const {
  const unsigned base = BaseLineWidth();
  return base > WidthRaiseScope::kMaxRaise - widthRaise ? WidthRaiseScope::kMaxRaise
                                                         : base + widthRaise;
}

bool SyntaxWriter::IsWrappingEnabled() const { return !GetSettings().legacyDefaults && !fixedWidth; }

void SyntaxWriter::PutOutputChar(int c) {
  FlushPlainText();
  if (std::FILE* out = OutputStream()) {
    std::fputc(c, out);
  } else {
    PutConsoleChar(c);
  }
}

void SyntaxWriter::PutOutputText(const char* text, size_t length) {
  FlushPlainText();
  if (std::FILE* out = OutputStream()) {
    PutRawText(std::string_view(text, length), out);
  } else {
    PutConsoleText(std::string_view(text, length));
  }
}

void SyntaxWriter::WriteString(const char* text, std::FILE* stream) {
  FlushPlainText();
  if (!text) return;
  // The console copy is the plain character stream; the writer's own copy is wrapped. Before
  // the writer has an output of its own, its WriteText already reaches the console, so the
  // text is written once.
  if (stream == stdout || (stream == nullptr && OutputStream() != nullptr)) PutConsoleText(text);
  if (stream != stdout) WriteText(text);
}

void SyntaxWriter::WriteTextUnbroken(const char* text) {
  if (fixedWidth) {
    WriteText(text);
    return;
  }
  ScopedValue<bool> unbroken(noBreak, true);
  WriteText(text);
}

void SyntaxWriter::WriteStringUnlimitedWidth(const char* text, std::FILE* stream) {
  WidthRaiseScope unlimited(*this, WidthRaiseScope::kMaxRaise);
  WriteString(text, stream);
}

void SyntaxWriter::WriteCommentLine(const char* text, bool pad) {
  if (!text) return;
  std::string line;
  const char* p = text;
  for (; *p == '\n'; ++p) line += '\n';
  // C and C++ indent their comments as their code: with the writer's blanks, not tabs.
  for (; *p == '\t'; ++p) {
    if (IsCOrCppWriter()) line += Indent();
  }
  const std::string indent = line.substr(line.find_last_of('\n') == std::string::npos ? 0 : line.find_last_of('\n') + 1);
  // A narrower line width (SetLineWidth) holds the comments too: a long one is continued
  // at a blank in comment lines of its own, and the padded ones end at the width.
  const bool narrow = IsCommentPaddingWriter() && IsWrappingEnabled();
  const size_t limit = narrow ? EffectiveLineWidth() : 0;
  std::string body = CommentBody(p);
  const size_t frame = indent.size() + std::strlen(CommentStart()) + std::strlen(CommentEnd());
  for (;;) {
    std::string piece = body;
    if (limit && frame + body.size() > limit && limit > frame + 8) {
      const size_t room = limit - frame;
      size_t cut = body.rfind(' ', room);
      if (cut != std::string::npos && cut > 0) {
        piece = body.substr(0, cut);
        body.erase(0, body.find_first_not_of(' ', cut) == std::string::npos ? body.size() : body.find_first_not_of(' ', cut));
      } else {
        body.clear();
      }
    } else {
      body.clear();
    }
    const size_t commentStart = line.size();
    line += CommentStart();
    line += piece;
    if (pad) {
      size_t width = CommentWidth();
      if (limit && limit > indent.size() && width > limit - indent.size()) width = limit - indent.size();
      const size_t written = line.size() - commentStart + std::strlen(CommentEnd());
      if (written < width) line.append(width - written, ' ');
    }
    line += CommentEnd();
    if (body.empty()) break;
    line += "\n" + indent;
  }
  for (char c : line) {
    PutOutputChar(static_cast<unsigned char>(c));
    Column() = c == '\n' ? 0 : Column() + 1;
  }
}

std::string SyntaxWriter::CommentBody(std::string_view text) const {
  std::string body(text);
  if (IsCOrCppWriter()) {
    // A file name or a session comment must not end the comment early: "*/" would close a
    // C comment (and "/*" inside one is a warning that -Werror makes an error), and a
    // backslash at the end of a "//" comment would join the next line.
    for (size_t at = 0; at + 1 < body.size(); ++at) {
      if ((body[at] == '*' && body[at + 1] == '/') || (body[at] == '/' && body[at + 1] == '*')) body.insert(at + 1, " ");
    }
    if (!body.empty() && body.back() == '\\') body += '.';
  }
  return body;
}

void SyntaxWriter::WriteTrailingComment(const char* text, unsigned column, CommentPlacement placement) {
  if (!text || !IsCommentPaddingWriter()) return;
  const std::string comment = CommentStart() + CommentBody(text) + CommentEnd();
  const size_t start = placement == CommentPlacement::kEndsAt ? column - std::min<size_t>(column, comment.size()) : column;
  const size_t blanks = start > Column() + 1 ? start - Column() : 1;
  const std::string line = std::string(blanks, ' ') + comment;
  for (char c : line) {
    PutOutputChar(static_cast<unsigned char>(c));
    ++Column();
  }
}

void SyntaxWriter::WriteSectionComment(const char* text) {
  if (!text || !*text) return;
  WriteCommentLine(text, false);
  PutOutputChar('\n');
  Column() = 0;
}

void SyntaxWriter::WriteResponseComment(const char* text, std::FILE* stream) {
  std::string line = "->";
  line.append(static_cast<size_t>(CountCommandNumberDigits()) + 1, ' ');
  line += "%  ";
  if (text) line += text;
  WriteString(line.c_str(), stream);
}

std::string SyntaxWriter::GetStatementEnd() const {
  std::string end = StatementEnd();
  end += '\n';
  return end;
}

// ---- Line-break test of the code writers ------------------------------------------------

bool SyntaxWriter::CanBreakLineAt(const char* text, size_t position, unsigned atColumn) const {
  const unsigned width = EffectiveLineWidth();
  if (fixedWidth) return atColumn == width;
  if (noBreak || !text) return false;
  // The two characters other than blanks before the position: from the text, then from what
  // is already on the line.
  char last = 0, before = 0;
  {
    size_t found = 0;
    for (size_t i = position; i > 0 && found < 2; --i) {
      if (text[i - 1] == ' ') continue;
      (found == 0 ? last : before) = text[i - 1];
      ++found;
    }
    for (size_t i = 0; found < 2 && i < 2; ++i, ++found) (found == 0 ? last : before) = lastNonBlank[i];
  }
  if (position == 0 && text[0] != '\n') {
    const size_t length = std::strlen(text);
    return atColumn + length > width && length > 4 && IsBreakableAt(text, 0) && IsBreakAfter(last, before);
  }
  if (atColumn <= width || position == 0) return false;
  if (walkOperation == 4) return false;
  if (!IsBreakAfter(last, before)) return false;
  // At the blank after the operator, so that the line does not end in a blank.
  if (text[position] == ' ') return text[position - 1] != ' ';
  // The next token starts here: a name or number, or after a comma any argument (a cast, a
  // parenthesised group, a quoted text).
  return (IsBreakableAt(text, position) && !IsBreakableAt(text, position - 1)) || last == ',';
}

// ---- Predicates ------------------------------------------------------------------------

bool SyntaxWriter::IsCOrCppWriter() const {
  const SyntaxLanguage l = LanguageId();
  return l == kLanguageC || l == kLanguageCpp;
}
bool SyntaxWriter::IsMatlabFamilyWriter() const {
  const SyntaxLanguage l = LanguageId();
  return l == kLanguageMatlab || l == kLanguageMatlabSFunction;
}
bool SyntaxWriter::IsSFunctionWriter() const {
  const SyntaxLanguage l = LanguageId();
  return l == kLanguageMatlabSFunction || l == kLanguageCSFunction;
}
bool SyntaxWriter::IsCSFunctionOrCOrCppWriter() const {
  return IsCOrCppWriter() || LanguageId() == kLanguageCSFunction;
}
bool SyntaxWriter::IsCFamilyOrFortranWriter() const {
  return IsCSFunctionOrCOrCppWriter() || LanguageId() == kLanguageFortran;
}
bool SyntaxWriter::IsCommentPaddingWriter() const {
  return IsCOrCppWriter() || LanguageId() == kLanguageMatlab;
}
bool SyntaxWriter::IsOdeOrNonlinearProblem() const {
  return problemKind == kProblemOde || problemKind == kProblemNonlinear;
}
bool SyntaxWriter::IsCompiledNonlinearProblem() const {
  return problemKind == kProblemNonlinear && IsCFamilyOrFortranWriter();
}
bool SyntaxWriter::UsesIntegratorRoutine() const {
  return problemKind == kProblemOde || IsCompiledNonlinearProblem();
}
bool SyntaxWriter::NeedsLinearSolverRoutine() const {
  // The number of equations, however they are laid out (a row of three is three equations).
  return equations && static_cast<int64_t>(CountMatrixCells(*equations)) > coupledThreshold;
}
bool SyntaxWriter::NeedsDegToRad() const {
  return inputUnitFlags[kUnitAngle] ||
         (LanguageId() == kLanguageFortran && GetSettings().legacyDefaults);
}
bool SyntaxWriter::NeedsRadToDeg() const {
  return outputUnitFlags[kUnitAngle] ||
         (LanguageId() == kLanguageFortran && GetSettings().legacyDefaults);
}
