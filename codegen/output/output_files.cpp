// Which numbered output files a program or run writes, what each holds, and the listing file
// that names them.
#include <cstring>
#include <string>

#include "codegen/output/output_file_format.h"
#include "codegen/output/output_requests.h"
#include "codegen/programs/pending_program_files.h"
#include "interpreter/console/file_services.h"
#include "interpreter/dispatch/statement_commands.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/symbols/symbol_table.h"
#include "symbolic/expr/builtin_symbols.h"
#include "symbolic/writer/syntax_writer.h"

// Only nonlinear and ODE problems have a default file. A nonlinear problem always has one. An ODE
// problem has one only outside the legacy dialect, for languages other than Fortran, and when no
// Output request was made.
bool SyntaxWriter::HasDefaultOutputFile() const {
  if (problemKind == kProblemNonlinear) return true;
  if (problemKind != kProblemOde || LanguageId() == kLanguageFortran || GetSettings().legacyDefaults) return false;
  return GetOutputRequestLists().outputs.empty();
}

// Files are numbered from 1. The default file, when there is one, is file 1, and each Output
// request adds one more. A nonlinear problem writes its single file whatever its requests are.
uint32_t SyntaxWriter::CountOutputFiles() const {
  if (problemKind == kProblemNonlinear) return 1;
  return (HasDefaultOutputFile() ? 1u : 0u) + static_cast<uint32_t>(GetOutputRequestLists().outputs.size());
}

// k is 1-based. With a default file the requests shift up by one, so file k holds request entry k
// - 2.
std::string SyntaxWriter::GetOutputFileQuantityList(uint32_t k) const {
  if (k == 0 || k > CountOutputFiles()) return {};
  if (!HasDefaultOutputFile()) {
    const char* text = GetOutputListEntryText(static_cast<int32_t>(k - 1));
    return text ? text : "";
  }
  if (k > 1) {
    const char* text = GetOutputListEntryText(static_cast<int32_t>(k - 2));
    return text ? text : "";
  }
  std::string list;
  auto add = [&](const char* name) {
    if (!name) return;
    if (!list.empty()) list += ',';
    list += name;
  };
  // Every language's nonlinear file has the same columns, so that its rows plot alike.
  const bool residual = problemKind == kProblemNonlinear;
  // Example: an ODE in t with states x and y gives the default file the list "t,x,y".
  if (residual) {
    add("ResidualSum");
  } else if (problemKind == kProblemOde) {
    add(GetIndependentVariableSymbol()->name);
  }
  const Symbol* listed = problemKind == kProblemOde ? odeStates : solvedFor;
  if (listed && listed->value.cells) {
    for (uint64_t i = 0; i < CountMatrixCells(*listed); ++i) {
      if (const Symbol* s = GetMatrixCellSymbol(*listed, i)) add(s->name);
    }
  }
  if (problemKind == kProblemNonlinear) {
    // An unknown asked for again (in its own units) has its column already.
    auto isUnknown = [&](const std::string& name) {
      for (uint64_t i = 0; listed && listed->value.cells && i < CountMatrixCells(*listed); ++i) {
        const Symbol* s = GetMatrixCellSymbol(*listed, i);
        if (s && s->name && name == s->name) return true;
      }
      return false;
    };
    // A nonlinear file also takes the items of plain Output requests, each with its typed units
    // after a blank. For an unknown x, the item x adds nothing, while "x cm" is added.
    for (const OutputRequest& r : GetOutputRequestLists().outputs) {
      if (r.type != kOutputRequest) continue;
      for (const OutputRequestItem& item : SplitOutputRequestItems(r.text)) {
        if (item.units.empty() && isUnknown(item.name)) continue;
        add((item.units.empty() ? item.name : item.name + " " + item.units).c_str());
      }
    }
  }
  return list;
}

// Mode 1 counts matrix items, mode 2 counts the others, and any other mode counts all. For "t,x,M"
// with M a matrix, the counts are 1, 2 and 3.
uint32_t SyntaxWriter::CountOutputFileQuantities(uint32_t k, int mode) const {
  uint32_t all = 0;
  uint32_t matrices = 0;
  for (const OutputRequestItem& item : SplitOutputRequestItems(GetOutputFileQuantityList(k).c_str())) {
    ++all;
    if (FindMatrixByName(item.name.c_str())) ++matrices;
  }
  return mode == 1 ? matrices : mode == 2 ? all - matrices : all;
}

std::string FormatOutputFileMessage(const SyntaxWriter& writer) {
  const uint32_t n = writer.CountOutputFiles();
  bool scalar = writer.problemKind == kProblemNonlinear;
  // The message is given only when some file holds a non-matrix item; the search stops at the
  // first such file.
  for (uint32_t k = 1; k <= n && !scalar; ++k) scalar = writer.CountOutputFileQuantities(k, 2) > 0;
  return scalar ? FormatOutputFileMessage(writer.fileBaseName ? writer.fileBaseName : "", n) : std::string();
}

void WriteOutputFileListing(SyntaxWriter& writer) {
  // The listing is written only for C, C++ or Fortran programs with a base name, and never for a
  // nonlinear problem.
  if (!writer.IsCOrCppWriter() && writer.LanguageId() != kLanguageFortran) return;
  if (writer.problemKind == kProblemNonlinear || !writer.fileBaseName) return;
  // Written for the legacy dialect, and for the animation tools once Animate has asked for
  // its output.
  if (!GetSettings().legacyDefaults && !IsAnimateRequested()) return;
  const std::string base = writer.fileBaseName;
  const std::string name = base + ".dir";
  // Within a Code command the listing is put in place with the program, so a failed write
  // never leaves a broken listing where the old one was.
  PendingProgramFiles* set = ActivePendingProgramFiles();
  std::FILE* f = OpenProgramOutputFile(name);  // reports why it could not
  if (!f) return;
  std::fprintf(f, "FILE: %s\n", name.c_str());
  std::fprintf(f, "\nOutput files created by  %s.%s:\n\n", base.c_str(), writer.extension ? writer.extension : "");
  // The names of files 1 to 9 are the base plus two characters. The pad widens the 8-wide headings
  // to match a base longer than 6: base rocket12 (8 characters) gives 2 blanks.
  const std::string pad(base.size() > 6 ? base.size() - 6 : 0, ' ');
  std::fprintf(f, "Filename%s    Contents\n", pad.c_str());
  std::fprintf(f, "--------%s    --------\n", pad.c_str());
  const uint32_t n = writer.CountOutputFiles();
  for (uint32_t k = 1; k <= n; ++k) {
    const std::string file = base + "." + std::to_string(k);
    std::fprintf(f, "%-8s    ", file.c_str());
    std::string names;
    for (const OutputRequestItem& item : SplitOutputRequestItems(writer.GetOutputFileQuantityList(k).c_str())) {
      if (!names.empty()) names += ',';
      names += item.name;
    }
    std::fprintf(f, "%s\n", names.c_str());
  }
  // The lambda holds its own copy of base, so it still works when it runs after this function
  // returns.
  auto report = [base] { PrintMessage("047", {base.c_str(), "dir"}); };
  // Inside a Code command, f goes to the pending set, and message 047 waits until the set has put
  // the file in place. Otherwise the file is closed and reported at once.
  if (set) {
    set->Close(f);
    set->ReportWhenInPlace(report);
  } else {
    std::fclose(f);
    report();
  }
}
