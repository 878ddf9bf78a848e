#pragma once
// The one writer through which symbols, numbers and expressions become text in a target
// syntax. The console display, the in-program ODE run and every code writer derive from it
// and shape the output through the virtual slots; the base holds what they share.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "interpreter/symbols/symbol.h"
#include "interpreter/settings/scoped_value.h"
#include "symbolic/expr_node.h"
#include "symbolic/writer/statement_order_check.h"

// The value of LanguageId().
enum SyntaxLanguage : int32_t {
  kLanguageDisplay = 0,
  kLanguageOdeRun = 1,
  kLanguageFortran = 2,
  kLanguageC = 3,
  kLanguageCpp = 4,
  kLanguageMatlab = 5,
  kLanguageMatlabSFunction = 6,
  kLanguageCSFunction = 7,
};

enum CodeProblemKind : int32_t {
  kProblemNone = 0,
  kProblemAlgebraic = 1,
  kProblemOde = 2,
  kProblemNonlinear = 3,
};

// Function-name slots, in slot order. Each writer spells them through FunctionName().
enum class WriterFunction : uint8_t {
  kSqrt, kAbs, kSin, kCos, kTan, kExp, kAsin, kAcos, kAtan, kAtan2, kLog, kLog10,
  kSinh, kCosh, kTanh, kCeil, kFloor, kInt, kRound, kSign, kSign0IsPositive1,
  kSign0IsNegative1, kSignDerivative, kFactorial,
};

// Indices of the five unit-occurrence flags.
enum UnitFlag : uint8_t { kUnitMass = 0, kUnitLength, kUnitTime, kUnitAngle, kUnitCharge };

// A loop variable of the Code command, with its range.
struct LoopRange {
  Symbol* variable;
  const char* units;
  ExprNode* start;
  ExprNode* stop;
  ExprNode* step;
  LoopRange* next;
};

// A quantity named as a program argument of the Code command.
struct CodeArgument {
  CodeArgument* next;
  Symbol* symbol;
  const char* units;
};

inline constexpr unsigned kDefaultWriterLineWidth = 79;
inline constexpr unsigned kHelperFunctionFlagCount = 9;
inline constexpr int32_t kWalkOutputExpressions = 14;
// Room for one formatted number (the longest "%.17G" text with sign and exponent, or a name).
inline constexpr size_t kNumberTextSize = 48;

class SyntaxWriter {
 public:
  virtual ~SyntaxWriter();
  SyntaxWriter(const SyntaxWriter&) = delete;
  SyntaxWriter& operator=(const SyntaxWriter&) = delete;

  // ---- Virtual slots, in slot order ----------------------------------------------------
  virtual const char* PiName() const;                                       // 0
  virtual void IndexedName(unsigned long number, std::string& out) = 0;       // 1
  virtual void ElementName(std::string& out, const char* name, bool isColumn, unsigned row,
                           unsigned col);                                     // 2
  virtual void WriteAssignment(const char* name, ExprNode* expression, std::FILE* stream);  // 3
  virtual void WriteMatrixAssignment(const char* name, const Symbol& matrix,
                                     std::FILE* stream);                      // 4
  virtual void WriteOutputInit();                                             // 5
  // slot 6 is the destructor
  virtual bool WriteAuxiliaryFiles();                                         // 7
  virtual bool CheckNames();                                                  // 8
  virtual void MakeDerivativeName(const Symbol& symbol, std::string& out);    // 9
  virtual const char* LoopsComment() const;                                   // 10 (null: none)
  virtual void SpareSlot();                                                   // 11
  virtual unsigned IndexOrigin() const;                                       // 12
  virtual SyntaxLanguage LanguageId() const = 0;                              // 13
  virtual const char* CommentStart() const;                                   // 14
  virtual const char* CommentEnd() const;                                     // 15
  virtual unsigned CommentWidth() const;                                      // 16
  virtual const char* ListSeparator(bool first) const;                        // 17
  virtual const char* StatementEnd() const;                                   // 18
  virtual const char* ImaginaryUnitName(const Symbol& unit);                  // 19
  virtual const char* IndexOpen() const;                                      // 20
  virtual const char* IndexClose() const;                                     // 21
  virtual const char* DerivativeArrayName() const;                            // 22
  virtual const char* LinearSolveStatement() const;                           // 23 (null: none)
  virtual const char* Indent() const = 0;                                     // 24
  virtual const char* FunctionName(WriterFunction function) const;            // 25-48
  virtual const char* PowerOperator() const;                                  // 49
  virtual const char* PowerPrefix() const;                                    // 50
  virtual const char* PowerSuffix() const;                                    // 51
  virtual void WriteInputFileBorder(char c);                                  // 52
  virtual bool OpenInputFile();                                               // 53
  virtual void WriteInputFileNotes();                                         // 54
  virtual bool IsModernMatlab() const;                                        // 55
  // Writes text to the writer's output with its wrapping; a null text returns the column.
  virtual unsigned WriteText(const char* text) = 0;                           // 56
  virtual void WriteContinuation();                                           // 57
  // The node from which a short last term is written with a raised width, or null.
  virtual ExprNode* FindLastShortTerm(ExprNode* expression);                  // 58
  virtual const char* CoefficientMatrixName() const;                          // 59
  virtual const char* RhsName() const;                                        // 60
  virtual void WriteSeparatorLine(unsigned before, unsigned after);           // 61
  virtual void WriteIndentedText(unsigned column, const char* text);          // 62
  virtual bool Generate();                                                    // 63
  virtual void WriteHelperFunctions() = 0;                                    // 64
  virtual void SubclassOperation();                                           // 65
  virtual void MatlabOpenOutputFiles();                                       // 66
  virtual void MatlabIntegrationLoop();                                       // 67
  // A word the program's language or the program itself gives a meaning of its own: a
  // quantity of that name is written under another (AssignProgramNames).
  virtual bool IsProgramWord(std::string_view name) const;
  // Whether the language takes names ignoring letter case (Fortran).
  virtual bool FoldsNameCase() const;
  // The stream on which WriteText puts a text unchanged when the text holds no line end,
  // return or tab and ends at least two columns before the width, whatever noBreak says;
  // null when the writer's WriteText has no such rule. An expression's tokens that meet it
  // are then written there directly.
  virtual std::FILE* PlainTextStream() const;
  // A symbol's name as GetVariableName spells it (with what that notes), valid until the
  // next spelling; a NUL follows the text.
  virtual std::string_view SpellName(const Symbol& symbol);
  // The longest name the language takes (0: no limit).
  virtual size_t MaxNameLength() const;
  // Writes a matrix that stands inside a longer expression; false when the language has no
  // spelling for it there (a program never holds one: the writer then marks an internal
  // fault).
  virtual bool WriteMatrixInExpression(const Symbol& matrix, std::FILE* stream);

  // ---- Life cycle ----------------------------------------------------------------------
  // Every field to its start value; for a code writer also empties the units typed at Input
  // prompts (they belong to the previous program).
  void ResetSyntaxWriterFields();
  // Stores the problem, makes this the current writer, prepares the ODE state matrices.
  void SetUpSyntaxWriter(CodeProblemKind kind, LoopRange* loops, CodeArgument* arguments);
  // Clears the current-writer pointer and the per-run state of every scalar quantity.
  void ReleaseCurrentSyntaxWriter();
  void DestroySyntaxWriter();

  // ---- Names and numbers ---------------------------------------------------------------
  void GetVariableName(const Symbol& symbol, std::string& out);
  std::string GetVariableName(const Symbol& symbol);
  // The same into the writer's own buffer, valid until the next call.
  const char* GetVariableNameText(const Symbol& symbol);
  // Gives every quantity the program writes a name that is no word of the language or of the
  // program and that no other quantity has in it (letter case ignored where the language
  // ignores it); message 641 lists the names written changed. The built-in integration
  // parameters keep the program's own names. Code writers only, before anything is written.
  void AssignProgramNames();
  // The stem of intermediate-variable names: the first spelling no symbol uses.
  void MakeLoopIndexName(std::string& out);
  // The same stem without a copy while the last one found holds (else found into scratch);
  // valid until the next search.
  std::string_view LoopIndexStem(std::string& scratch);
  static void MakeElementName(SyntaxLanguage language, std::string& out, const char* name,
                              bool isColumn, unsigned row, unsigned col);
  // A quantity name for a quoted title, at most length characters.
  void OutputName(std::string& out, const char* name, size_t length);
  // Writes x into out (kNumberTextSize bytes) and returns out.
  const char* FormatNumber(char* out, double x, bool keepInteger, bool fullPrecision,
                           bool recogniseConstants);
  std::string FormatNumber(double x, bool keepInteger = false, bool fullPrecision = false,
                           bool recogniseConstants = false);

  // ---- Text routing --------------------------------------------------------------------
  // Null stream: console and the writer's own output; stdout: console only; any other
  // stream: the writer's own output through WriteText.
  void WriteString(const char* text, std::FILE* stream);
  void WriteTextUnbroken(const char* text);
  void WriteStringUnlimitedWidth(const char* text, std::FILE* stream);
  void WriteExpression(ExprNode* expression, std::FILE* stream);
  // The expression as the writer spells it, on one line (unlimited width), without touching
  // the writer's output or column; digits, when non-zero, replaces the number digits, and
  // every number is then written with them (pi as well, which is otherwise named).
  std::string WriteExpressionToText(ExprNode* expression, unsigned digits = 0);
  void WriteCommentLine(const char* text, bool pad);
  // A comment after the statement on the current line, with the language's comment marks:
  // right-aligned so that it ends at the column, or (kStartsAt) starting there; at least
  // one blank separates it from the statement. Written only by the languages whose comments
  // may follow a statement on its line (C, C++ and MATLAB).
  enum class CommentPlacement : unsigned char { kEndsAt, kStartsAt };
  void WriteTrailingComment(const char* text, unsigned column, CommentPlacement placement);
  void WriteSectionComment(const char* text);
  std::string GetStatementEnd() const;
  void WriteResponseComment(const char* text, std::FILE* stream);
  // The code writers' line-break test before the character at position of text. A line is
  // broken only where a reader expects it: after a comma, an assignment or a binary
  // operator, never inside a cast, after an opening parenthesis or between a unary
  // operator and its operand.
  bool CanBreakLineAt(const char* text, size_t position, unsigned column) const;
  // The last two characters other than blanks written on the current line of the writer's
  // own output (0 at the start of a line), most recent first: the code writers' text
  // channel keeps them for the line-break test.
  char lastNonBlank[2] = {0, 0};

  // The width WriteText wraps at: SetLineWidth when non-zero, else the writer's own, plus
  // whatever a keep-together rule has added for the moment.
  unsigned EffectiveLineWidth() const;
  unsigned CurrentColumn() const { return *columnStore_; }
  // Column of the writer's output, kept by WriteText.
  uint32_t& Column() { return *columnStore_; }
  // Where the writer's own copy of the text goes.
  virtual std::FILE* OutputStream() const { return outputStream; }

  // ---- Generated-program sections (codegen/programs/program_sections.cpp) ------------------------
  // Quantity classes of the current Code command (kept in each Symbol's code-generation
  // class until the writer is released).
  bool IsProgramArgumentOrLoopVariable(const Symbol& symbol) const;
  // Collection walk of an ODE problem: program arguments and loop variables become input
  // constants, undefined variables whose derivative chain reaches a definition become read-in
  // states (appended with their derivatives to the state lists). False when none was found.
  bool CollectOdeStates();
  // The class of one quantity, classifying it and what its definition uses on first use.
  int32_t ClassifyQuantity(Symbol& symbol);
  // The highest class among the quantities an expression uses (0 for none).
  int32_t ClassifyExpression(const ExprNode* expression);
  // Classification walk from the equations, the state derivatives, the outputs and the
  // encoded quantities; every scalar quantity still unclassified then gets class 18.
  void ClassifyProgramQuantities();
  // Writes a quantity's assignment after everything it uses; its class afterwards.
  int32_t WriteQuantityAssignmentOnce(Symbol& symbol);
  // Every defined quantity up to the class limit not written yet, in dependency order.
  void WriteClassAssignments(int32_t limit);
  // Every quantity the expression uses that is not written yet (within the class limit), so
  // that the statement written next reads only what the program has computed.
  void WriteQuantitiesUsedBy(const ExprNode* expression);
  // Coefficient matrix and right-hand side of the equations in the solved-for quantities.
  bool BuildCoupledCoefficientMatrices();
  // Assigns the coefficients and right-hand side, solves and updates the unknowns.
  void WriteCoupledEquations();
  // After the coupled equations' elements, for the closed form of one or two equations: a
  // coefficient that is no finite number or a singular matrix is an error (C returns it,
  // Fortran keeps it in KTMSG, MATLAB raises it).
  void WriteClosedFormCheck(uint32_t n);
  unsigned CountLoopRanges() const;
  std::vector<Symbol*> LoopVariables() const;
  // " for a = %.8E, b = %.8E" (with lead " for "): the quantities as typed, each with a number
  // of an error line's form; names gets ", a, b", their names in the program, for the
  // arguments of the format.
  std::string NamedValuesFormat(const char* lead, const std::vector<Symbol*>& quantities, std::string* names);
  // The MATLAB statement that ends a computation with the reason, a format of the given
  // arguments (and the point of an ODE).
  std::string MatlabFailureCall(const std::string& format, const std::string& arguments = {});
  // Number of coupled equations (rows of the coefficient matrix; 0 without).
  uint32_t CountCoupledEquations() const;

  // Program text.
  void WriteFileHeader();
  void WriteSessionComments();
  bool ProgramReadsInputFile() const;
  // The input file of numerical values; false when it could not be opened.
  bool WriteInputFile();
  void WriteInputFileRow(const char* description, const char* quantity, const char* units,
                         const char* value);
  // A row of the input file as a program reads it back: the quantity's name as the row
  // holds it, and the units argument of the reader (see InputRowUnitsArgument).
  std::string InputRowName(const Symbol* s, const char* name);
  std::string InputRowUnits(const Symbol* s, const char* name) const;
  // The notes under the table of input values, line by line (an empty line between groups):
  // the unit system, how to edit the table, the print intervals, what the tolerances mean.
  std::vector<std::string> InputFileNoteLines() const;
  // Group comments and the zero assignments of quantities still to be specified; each group
  // is followed by the quantities computed from it, which the coupled equations may use.
  void WriteConstantsComment();
  void WriteSpecifiedGroup(bool previously);
  // Copies between named quantities and the integrator arrays: 0 into VAR, 1 back, 2 the
  // derivatives into VARp.
  void WriteArrayCopies(int direction, bool withComment);
  void WriteUnitConversions(const char* prefix);
  void WriteAngleConstants(const char* prefix);
  void WriteLoopHeaders();
  void WriteLoopClosers();
  // Output quantities: mode 0 classifies them, mode 2 writes the output assignments.
  void PrepareOutputQuantities(int mode);
  // A nonlinear program's first output: the sum of the absolute residuals of its equations,
  // which the program has put into the first `equationCount` outputs.
  void WriteResidualSum(unsigned equationCount);

  // ---- Numerical output files (codegen/output/output_files.cpp) --------------------------------
  bool HasDefaultOutputFile() const;
  uint32_t CountOutputFiles() const;
  // The comma list of the quantities of file k (from 1), units included.
  std::string GetOutputFileQuantityList(uint32_t k) const;
  uint32_t CountOutputFileQuantities(uint32_t k, int mode) const;

  // ---- Language predicates -------------------------------------------------------------
  bool IsCOrCppWriter() const;
  bool IsMatlabFamilyWriter() const;
  bool IsSFunctionWriter() const;
  bool IsCSFunctionOrCOrCppWriter() const;
  bool IsCFamilyOrFortranWriter() const;
  bool IsCommentPaddingWriter() const;
  bool IsOdeOrNonlinearProblem() const;
  bool IsCompiledNonlinearProblem() const;
  bool UsesIntegratorRoutine() const;
  bool NeedsLinearSolverRoutine() const;
  // Whether an expression of the program uses one of the integration parameters tInitial,
  // tFinal, tStep, absError and relError (known after the classification): an ODE program
  // then shares them with the functions that compute the quantities.
  bool UsesIntegrationParameters() const;
  // Whether the generated program defines the angle constants written for pi/180, 180/pi.
  bool NeedsDegToRad() const;
  bool NeedsRadToDeg() const;

  // ---- Fields --------------------------------------------------------------------------
  unsigned lineWidth = kDefaultWriterLineWidth;
  std::FILE* outputStream = nullptr;
  bool fixedWidth = false;
  std::FILE* inputFileStream = nullptr;
  CodeArgument* codeArguments = nullptr;
  LoopRange* loopRanges = nullptr;
  uint8_t inputUnitFlags[5] = {};
  uint8_t outputUnitFlags[5] = {};
  const char* fileBaseName = nullptr;
  const char* extension = nullptr;
  Symbol* equations = nullptr;
  Symbol* solvedFor = nullptr;
  Symbol* coefficientMatrix = nullptr;
  Symbol* rightHandSide = nullptr;
  bool equationsGiven = false;
  int32_t coupledThreshold = 2;
  int32_t numberDigits = 7;
  bool nameConstants = true;  // pi (and in programs DEGtoRAD, RADtoDEG) written by name
  int32_t walkMode = 0;
  int32_t walkClass = 0;
  const char* assignmentComment = nullptr;
  CodeProblemKind problemKind = kProblemNone;
  int32_t walkOperation = 0;
  int32_t classLimit = 18;
  bool helperFunctionFlags[kHelperFunctionFlagCount] = {};
  bool topLevel = true;
  bool noBreak = false;
  unsigned** outputColumnWidths = nullptr;
  const char* defaultFileQuantityList = nullptr;
  int32_t counters[20] = {};  // one per quantity class and the program's own counts
  Symbol* odeStates = nullptr;
  Symbol* odeDerivatives = nullptr;
  int32_t stateCapacity = 0;
  // Added to the width while a keep-together rule holds a piece on its line.
  unsigned widthRaise = 0;
  // The quantity WriteAssignment is writing (null for array elements and outputs), for the
  // in-program run, which compiles each assignment into an instruction for that quantity.
  Symbol* assignmentTarget = nullptr;
  // Checked builds: follows the statements of a generated program (started by GenerateCode).
  StatementOrderCheck orderCheck;
  // A program still to write the group that sets the quantities to be specified: what uses
  // them waits for it (the in-program run holds them at 0 from the start).
  bool toBeSpecifiedPending = false;

 protected:
  SyntaxWriter() = default;
  // The display shares its column with the prompt, which is written outside the writer.
  void ShareColumn(uint32_t* column) { columnStore_ = column; }
  // Where WriteText puts a character: the output stream, or the console when none.
  void PutOutputChar(int c);
  // The same for a run of characters at once.
  void PutOutputText(const char* text, size_t length);
  bool IsWrappingEnabled() const;  // not the legacy dialect, not fixed-width
  // Whether some quantity is written under a program name of its own (AssignProgramNames).
  bool HasProgramNames() const { return !programNames_.empty(); }

 private:
  struct Walk;
  std::string nameText_;
  // The program's names of the quantities whose own spelling it cannot use.
  std::unordered_map<const Symbol*, std::string> programNames_;
  uint32_t ownColumn_ = 0;
  uint32_t* columnStore_ = &ownColumn_;
  // Plain text of the expression being written that is not on its stream yet (EmitPlain;
  // the column already counts it), with the stream and whether the console takes a copy.
  char plainPending_[1024] = {};
  size_t plainLength_ = 0;
  std::FILE* plainPendingStream_ = nullptr;
  bool plainPendingConsole_ = false;

  // The walk's state that holds for a whole expression: the stream plain text goes to.
  void PrepareWalk(Walk& walk);
  // Takes a text that needs no wrapping for the walk's plain stream (and the console): it is
  // kept with the plain text before it and goes out with it; false, with nothing taken, for
  // any other text.
  bool EmitPlain(Walk& walk, const char* text);
  // Writes out the plain text kept: before anything else is written, and when the
  // expression is done.
  void FlushPlainText();
  void EmitText(Walk& walk, const char* text, bool unbroken = false);
  // The width before any raise: SetLineWidth when non-zero, else the writer's own.
  unsigned BaseLineWidth() const;
  void EmitNumber(Walk& walk, const char* text);
  void WriteSign(Walk& walk, char sign, const ExprNode* following);
  bool IsBreakDue(const ExprNode* following) const;
  // A comment's text made safe inside the language's comment marks.
  std::string CommentBody(std::string_view text) const;
  ExprNode* WriteLeadingMinus(Walk& walk, ExprNode* node, const ExprNode* stop);
  ExprNode* StartFactor(Walk& walk, ExprNode* node, bool first, const ExprNode* stop);
  ExprNode* WritePowerFactor(Walk& walk, ExprNode* factor, bool first, const ExprNode* stop);
  void WritePowerBase(Walk& walk, ExprNode* first, ExprNode* last, bool wrapNegative);
  void WriteRange(Walk& outer, ExprNode* first, const ExprNode* stop);
  void WalkTokens(Walk& walk, ExprNode* node, const ExprNode* stop);
  ExprNode* WritePlus(Walk& walk, ExprNode* plus, const ExprNode* stop);
  // Writes a short closing tail whole; false (nothing written) when the rule does not apply.
  bool TryClosingTail(Walk& walk, ExprNode* node, const ExprNode* stop, ExprNode** after);
  ExprNode* WriteCloseRun(Walk& walk, ExprNode* node, const ExprNode* stop);
  // A function's argument that is one number, written as a real literal where the language
  // needs one; false when nothing was written, else *after is the node after the group.
  // A number as a real literal of the language (Fortran: 2 is written 2.0D0).
  void EmitRealNumber(Walk& walk, double x);
  // x with the seventeen digits that give it back exactly, in the language's spelling.
  void EmitExactRealNumber(Walk& walk, double x);
  // On the display, an arc sine or cosine of a number outside -1 to 1 with the argument's
  // full digits; false for anything else.
  bool WriteOutsideDomainArgument(Walk& walk, ExprNode* function, const ExprNode* stop, ExprNode** after);
  // A program's language (not the display, nor the text of the in-program run).
  bool WritesProgram() const;
  bool WriteRealNumberArgument(Walk& walk, ExprNode* function, const ExprNode* stop, ExprNode** after);
  // atan2's group as its two arguments, "(y, x)"; false when the group is not of that form.
  bool WriteAtan2Arguments(Walk& walk, ExprNode* function, ExprNode** after);
  size_t MeasureRange(const ExprNode* first, const ExprNode* stop);
};

// Puts a note at the end of the assignment lines a writer writes while it lives, such as the
// same value in other units beside a numeric solution; restored on every path.
class AssignmentCommentScope {
 public:
  AssignmentCommentScope(SyntaxWriter& writer, const char* text)
      : writer_(writer), saved_(writer.assignmentComment) {
    writer.assignmentComment = text;
  }
  ~AssignmentCommentScope() { writer_.assignmentComment = saved_; }
  AssignmentCommentScope(const AssignmentCommentScope&) = delete;
  AssignmentCommentScope& operator=(const AssignmentCommentScope&) = delete;

 private:
  SyntaxWriter& writer_;
  const char* saved_;
};

// Raises a writer's width for the duration of one piece of text, on every path.
class WidthRaiseScope {
 public:
  WidthRaiseScope(SyntaxWriter& writer, unsigned extra)
      : writer_(writer), saved_(writer.widthRaise) {
    writer.widthRaise = extra > kMaxRaise - saved_ ? kMaxRaise : saved_ + extra;
  }
  ~WidthRaiseScope() { writer_.widthRaise = saved_; }
  WidthRaiseScope(const WidthRaiseScope&) = delete;
  WidthRaiseScope& operator=(const WidthRaiseScope&) = delete;
  static constexpr unsigned kMaxRaise = 0x3fffffffu;

 private:
  SyntaxWriter& writer_;
  unsigned saved_;
};

// Session-wide writer state: the current writer and the once-per-session notices.
struct WriterSessionState {
  SyntaxWriter* currentWriter = nullptr;
  bool loopStemsExhaustedReported = false;  // message 208
  uint64_t imaginaryUnitsWritten = 0;       // by the code writers (message 342)
  const char* imaginaryUnitName = nullptr;  // the name of the last one
  unsigned plotHintNotes = 0;               // message 800 (MATLAB programs), at most twice
  uint64_t unnamedReferencesWritten = 0;    // references spelled kUnnamedQuantityText
};
WriterSessionState& GetWriterSessionState();

// The current writer: the one set up for a Code command or ODE run, else the console
// display writer.
SyntaxWriter& GetCurrentSyntaxWriter();
// The console display writer (defined with it).
SyntaxWriter& GetDisplaySyntaxWriter();
