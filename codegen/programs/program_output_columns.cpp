#include "codegen/programs/program_output_columns.h"

#include <algorithm>

#include "codegen/output/output_column_units.h"
#include "codegen/output/output_requests.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "symbolic/expr/builtin_symbols.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/scanner/expression_text.h"

namespace {

// The titles are kept as typed: each writer escapes them where it writes them into a
// literal of its language (escaping here as well would show x' as x'' or x\').
void AddColumn(ProgramOutputFile& file, ExprNode* expression, const OutputColumnUnits& units, const std::string& title) {
  file.values.push_back({expression, units.scale, false, units.units, title});
  file.columns.push_back(FormatOutputColumnTitle(title, units.units));
}

// A quantity's column: in its own units.
void AddQuantityColumn(ProgramOutputFile& file, Symbol* s) {
  AddColumn(file, NewSymbolNode(s), GetOutputColumnUnits("", s), s->name);
}

// b_c: half of what the field holds beyond the number, plus one, plus what the previous
// field left over at its end.
void ComputeBlanks(ProgramOutputFile& file) {
  const unsigned w = GetNumberColumnWidth();
  unsigned leftOver = 0;
  for (const OutputColumn& column : file.columns) {
    const unsigned f = column.field > w ? column.field : w;
    file.blanks.push_back((f - w) / 2 + 1 + leftOver);
    leftOver = (f - w + 1) / 2;
  }
}

}  // namespace

std::vector<ProgramOutputFile> CollectProgramOutputFiles(SyntaxWriter& writer) {
  std::vector<ProgramOutputFile> files;
  const uint32_t n = writer.CountOutputFiles();
  for (uint32_t k = 1; k <= n; ++k) {
    ProgramOutputFile file;
    if (writer.HasDefaultOutputFile() && k == 1 && writer.problemKind == kProblemOde) {
      Symbol* t = GetIndependentVariableSymbol();
      AddQuantityColumn(file, t);
      const Symbol* states = writer.odeStates;
      for (uint32_t i = 0; states && states->value.cells && i < states->rows; ++i) {
        Symbol* s = states->value.cells[i]->GetSymbol();
        if (s) AddQuantityColumn(file, s);
      }
      ComputeBlanks(file);
      files.push_back(std::move(file));
      continue;
    }
    std::vector<OutputRequestItem> items = SplitOutputRequestItems(writer.GetOutputFileQuantityList(k).c_str());
    if (writer.problemKind == kProblemNonlinear && k == 1) {
      // The default file of a nonlinear problem: the residual, the unknowns, then the
      // requested quantities.
      size_t skip = 0;
      if (!items.empty() && items[0].name == "ResidualSum") {
        AddColumn(file, nullptr, OutputColumnUnits{}, "ResidualSum");
        file.values.back().residual = true;
        skip = 1;
      }
      const Symbol* unknowns = writer.solvedFor;
      for (uint64_t i = 0; unknowns && i < CountMatrixCells(*unknowns); ++i, ++skip) {
        if (Symbol* u = GetMatrixCellSymbol(*unknowns, i)) AddQuantityColumn(file, u);
      }
      items.erase(items.begin(), items.begin() + static_cast<long>(std::min(skip, items.size())));
    }
    for (const OutputRequestItem& item : items) {
      Symbol* s = FindSymbol(item.name.c_str(), false, false);
      if (s && s->kind == kKindMatrix) {
        const OutputColumnUnits units = GetOutputColumnUnits(item.units, nullptr);
        for (uint32_t r = 0; r < s->rows; ++r) {
          for (uint32_t c = 0; c < s->cols; ++c) {
            std::string element;
            SyntaxWriter::MakeElementName(kLanguageOdeRun, element, item.name.c_str(), s->cols == 1, r + 1, c + 1);
            AddColumn(file, s->value.cells[r * s->cols + c], units, element);
          }
        }
        continue;
      }
      ExprNode* expression = s && IsScalarKind(s->kind)
                                 ? NewSymbolNode(s)
                                 : EvaluateExpressionCopy(item.name.c_str(), true, nullptr, 'M', ReportMode::kFull);
      AddColumn(file, expression, GetOutputColumnUnits(item.units, s), item.name);
    }
    ComputeBlanks(file);
    files.push_back(std::move(file));
  }
  return files;
}

size_t CountProgramOutputValues(const std::vector<ProgramOutputFile>& files) {
  size_t n = 0;
  for (const ProgramOutputFile& f : files) n += f.values.size();
  return n;
}
