// Matrix assignments on the display: small matrices inline on one response line, larger ones
// element by element, each element under its own response prompt.
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "symbolic/display/console_transcripts.h"
#include "symbolic/display/screen_syntax_writer.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/symbols/symbol_table.h"
#include "symbolic/writer/unnamed_reference.h"

namespace {

// Matrices with at most this many tokens in all are shown inline.
constexpr unsigned kInlineTokenLimit = 40;
// Cells shown inline with fewer tokens than this stay on the line of the last cell.
constexpr unsigned kShortCellTokens = 8;
// Passed to WidthRaiseScope while the last cells are written; other cells get 0.
constexpr unsigned kLastCellsRaise = 50;

// Tokens of a cell, counted up to cap; an empty cell shows as 0, one token.
unsigned CountCellTokens(const ExprNode* cell, unsigned cap) {
  // A null cell is written as "0", so it counts as one token.
  if (!cell) return 1;
  unsigned count = 0;
  // Counting stops at cap, so callers learn only whether a limit was passed, without walking a
  // long cell through.
  for (; cell && count < cap; cell = cell->next) ++count;
  return count;
}

}  // namespace

// Unlike IsEmptyOrBracketMatrix, this checks the kind and does not accept a 1x1 holding an
// empty-matrix node.
bool IsEmptyMatrix(const Symbol& matrix) {
  return matrix.kind == kKindMatrix && (matrix.rows == 0 || matrix.cols == 0);
}

bool IsOneByOneMatrix(const Symbol& matrix) { return matrix.rows == 1 && matrix.cols == 1; }

ExprNode* GetSoleMatrixCell(const Symbol& matrix) {
  return IsOneByOneMatrix(matrix) && matrix.value.cells ? matrix.value.cells[0] : nullptr;
}

bool IsEmptyOrBracketMatrix(const Symbol& matrix) {
  if (matrix.rows == 0 || matrix.cols == 0) return true;
  const ExprNode* cell = GetSoleMatrixCell(matrix);
  return cell && cell->kind == kKindEmptyMatrix && !cell->next;
}

// The token sum stops once it passes 40. For a 3x3 matrix with 5 tokens per cell, the ninth cell
// brings it to 45, and the base class writes the matrix element by element.
void ScreenSyntaxWriter::WriteMatrixAssignment(const char* name, const Symbol& matrix,
                                               std::FILE* stream) {
  if (GetSettings().screenDisplay != kOn) return;
  if (MatrixHoldsUnnamedReference(matrix)) {
    ReportUnnamedReference(name);
    return;
  }
  const bool empty = IsEmptyOrBracketMatrix(matrix);
  unsigned tokens = 0;
  if (!empty) {
    const uint64_t cells = static_cast<uint64_t>(matrix.rows) * matrix.cols;
    for (uint64_t i = 0; i < cells && tokens <= kInlineTokenLimit; ++i) {
      tokens += CountCellTokens(matrix.value.cells[i], kInlineTokenLimit + 1);
    }
  }
  if (!empty && (tokens < 1 || tokens > kInlineTokenLimit)) {
    SyntaxWriter::WriteMatrixAssignment(name, matrix, stream);
    return;
  }
  // Without a stream, a new response prompt with the next number opens the line. A given stream
  // gets no prompt.
  if (!stream) PrintPrompt(PromptKind::kResponse, true);
  WriteString(name, stream);
  WriteString(" = ", stream);
  if (empty) {
    WriteString("[]", stream);
    WriteString(GetStatementEnd().c_str(), stream);
    return;
  }
  WriteInlineMatrix(matrix, stream, true);
}

bool ScreenSyntaxWriter::WriteMatrixInExpression(const Symbol& matrix, std::FILE* stream) {
  if (matrix.kind != kKindMatrix || MatrixHoldsUnnamedReference(matrix)) return false;
  // The name is written only when looking it up returns this very symbol. Otherwise the cells are
  // written inline.
  if (matrix.name && *matrix.name && FindMatrixByName(matrix.name) == &matrix) {
    WriteString(matrix.name, stream);
    return true;
  }
  if (IsEmptyMatrix(matrix)) {
    WriteString("[]", stream);
    return true;
  }
  // A non-empty matrix with no cell array gives false and is left to the caller.
  if (!matrix.value.cells) return false;
  WriteInlineMatrix(matrix, stream, false);
  return true;
}

void ScreenSyntaxWriter::WriteInlineMatrix(const Symbol& matrix, std::FILE* stream, bool endStatement) {
  const bool legacy = GetSettings().legacyDefaults;
  const uint64_t cells = static_cast<uint64_t>(matrix.rows) * matrix.cols;
  WriteStringUnlimitedWidth("[", stream);
  for (uint64_t i = 0; i < cells; ++i) {
    ExprNode* cell = matrix.value.cells[i];
    const unsigned tokens = CountCellTokens(cell, EffectiveLineWidth() + 1);
    // The last cells are the final cell, or the last two when the second-last is short. With
    // legacy defaults no cell counts as last.
    const bool lastCells = !legacy && (i + 1 == cells || (i + 2 == cells && tokens < kShortCellTokens));
    {
      WidthRaiseScope raise(*this, lastCells ? kLastCellsRaise : 0);
      if (!lastCells) {
        const unsigned width = EffectiveLineWidth();
        const unsigned left = width > Column() ? width - Column() : 0;
        // The cell's token count is compared with the columns left. A cell that may not fit starts
        // a continuation line, except on stdout.
        if (tokens > left && stream != stdout) WriteContinuation();
      }
      if (cell) {
        WriteExpression(cell, stream);
      } else {
        WriteString("0", stream);
      }
    }
    // Cells run row by row: for a 2x3 matrix, i = 2 ends a row with a semicolon, and i = 5 closes
    // with "]".
    const bool rowEnds = (i + 1) % matrix.cols == 0;
    if (i + 1 == cells) {
      WriteStringUnlimitedWidth("]", stream);
      if (endStatement) WriteString(GetStatementEnd().c_str(), stream);
    } else if (rowEnds) {
      WriteStringUnlimitedWidth(legacy ? "; " : ";  ", stream);
    } else {
      WriteStringUnlimitedWidth(", ", stream);
    }
  }
}
