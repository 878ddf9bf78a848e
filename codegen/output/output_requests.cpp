/*
 * Keeps the session's Output, OutputPlot and OutputEncode requests in the two vectors of one
 * file-local object, checks each request's comma-separated items before storing it, and answers
 * counting, listing and removal queries. AddOutputRequest splits a writable copy of the text,
 * passes every item through ValidateItem, and appends a record holding a saved copy of the trimmed
 * text with its item and matrix counts. Output and OutputPlot records share one vector, so the
 * n-th request of either type is found by counting records of that type, while OutputEncode
 * records are indexed directly. The command entry points at the end print a message for malformed
 * input.
 */
#include "codegen/output/output_requests.h"

#include <cstring>

#include "codegen/output/output_column_units.h"

#include "interpreter/arguments/argument_split.h"
#include "interpreter/console/console_output.h"
#include "interpreter/dispatch/command_syntax.h"
#include "interpreter/input/input_value_parse.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/names/find_symbol.h"
#include "interpreter/symbols/symbol_kinds.h"
#include "interpreter/symbols/symbol_matrix.h"
#include "interpreter/text/text_utils.h"
#include "symbolic/expr/expr_nodes.h"
#include "symbolic/expr/expr_predicates.h"
#include "symbolic/expr/expr_print.h"
#include "symbolic/scanner/expression_text.h"
#include "symbolic/writer/syntax_writer.h"

namespace {

// Shared by every function here and handed out whole by GetOutputRequestLists; ListOf picks one of
// its two vectors by type.
OutputRequestLists gLists;

// SplitArguments cuts its buffer in place, so callers give it this NUL-terminated copy; a null
// text gives a buffer holding only the terminator.
std::vector<char> WritableCopy(const char* text) {
  const size_t n = text ? std::strlen(text) : 0;
  std::vector<char> copy(n + 1, '\0');
  if (n) std::memcpy(copy.data(), text, n);
  return copy;
}

// Walks the NUL-separated items SplitArguments left in a buffer.
template <class Visit>
void ForEachCutItem(char* items, unsigned count, Visit&& visit) {
  // The next item is found before the visitor cuts this one (units split off in place).
  char* item = items;
  // Each of the count items must be followed by its own terminator, as SplitArguments leaves them,
  // or next would run past the buffer.
  for (unsigned i = 0; i < count; ++i) {
    char* next = item + std::strlen(item) + 1;
    visit(item);
    item = next;
  }
}

// A cell that refers to a vector-valued or imaginary quantity is no real scalar.
int CheckScalarCell(const ExprNode* cell) {
  // Follows the cell's next chain, passing over object nodes and nodes without a symbol; the first
  // symbol whose kind is not scalar gives 568 and an imaginary one gives 569, the same numbers
  // ValidateItem prints as messages.
  for (const ExprNode* p = cell; p; p = p->next) {
    if (!IsSymbolNodeKind(p->kind) || IsObjectNodeKind(p->kind)) continue;
    const Symbol* s = p->GetSymbol();
    if (!s) continue;
    if (!IsScalarKind(s->kind)) return 568;
    if (s->kind == kKindImaginary) return 569;
  }
  return 0;
}

// One item of a request: false (after its messages) when it cannot be output.
bool ValidateItem(char* item, int32_t type, bool* isMatrix) {
  const char* word = OutputRequestWord(type);
  *isMatrix = false;
  bool notAUnit = false;
  // Units after the name are cut off the item in place, so every check below sees only the
  // quantity; a trailing part the splitter rejects ends the item with no further message here.
  const char* units = SplitTrailingUnits(item, &notAUnit, false);
  if (notAUnit) return false;
  if (CheckCommandSyntax(item) == kSyntaxError) {
    PrintMessage("142", {item});
    return false;
  }
  // A known scalar passes, provided any typed units fit its dimensions.
  if (Symbol* s = FindSymbol(item, false, false)) {
    if (IsScalarKind(s->kind)) {
      if (units && !CheckOutputUnitsDimensions(units, s)) {
        PrintMessage("180", {item, word});
        return false;
      }
      return true;
    }
    // A matrix passes only when every cell is a real scalar; the first bad cell is named with its
    // 1-based position, so row 0, column 2 of M is shown as M[1,3], and a missing cell is shown as
    // zero.
    if (s->kind == kKindMatrix) {
      for (uint32_t r = 0; r < s->rows; ++r) {
        for (uint32_t c = 0; c < s->cols; ++c) {
          // Cells are stored row by row: cell (r, c) is at r * cols + c.
          const ExprNode* cell = s->value.cells ? s->value.cells[r * s->cols + c] : nullptr;
          const int bad = CheckScalarCell(cell);
          if (!bad) continue;
          char position[64];
          std::snprintf(position, sizeof position, "[%u,%u]", r + 1, c + 1);
          const std::string where = std::string(item) + position;
          const std::string element = ExpressionToText(cell ? cell : GetZeroNode());
          PrintMessage(bad == 568 ? "568" : "569", {where.c_str(), element.c_str()});
          PrintMessage("180", {item, word});
          return false;
        }
      }
      *isMatrix = true;
      // A matrix is accepted for every type, but for Output and OutputPlot message 036 is printed
      // naming OutputEncode, and it still counts toward matrixCount.
      if (type != kOutputEncodeRequest) PrintMessage("036", {item, word, OutputRequestWord(kOutputEncodeRequest)});
      return true;
    }
  }
  // Neither a known scalar nor a matrix: the item is evaluated silently as an expression, and only
  // a result whose kind is 'M' is accepted.
  char kind = 0;
  if (EvaluateExpressionCopy(item, true, &kind, 0, ReportMode::kSilent) && kind == 'M') return true;
  PrintMessage("180", {item, word});
  return false;
}

std::vector<OutputRequest>& ListOf(int32_t type) {
  // Output and OutputPlot share the outputs vector, so an index from ListIndexOf is a position in
  // that shared vector.
  return type == kOutputEncodeRequest ? gLists.encodes : gLists.outputs;
}

// Index in its list of the n-th request of the type, or -1.
int64_t ListIndexOf(int32_t type, int32_t n) {
  if (n < 0) return -1;
  // OutputEncode requests are indexed directly; for the other types the n-th record of the type is
  // found by counting, so with outputs [Output, OutputPlot, Output], n = 1 for Output gives index
  // 2.
  if (type == kOutputEncodeRequest) return n < static_cast<int32_t>(gLists.encodes.size()) ? n : -1;
  int32_t seen = 0;
  for (size_t i = 0; i < gLists.outputs.size(); ++i) {
    if (gLists.outputs[i].type != type) continue;
    if (seen++ == n) return static_cast<int64_t>(i);
  }
  return -1;
}

int32_t CountField(const OutputRequest& r, int32_t selector) {
  switch (selector) {
    case kCountMatrices: return r.matrixCount;
    // Scalars are derived as all items less the matrices; any other selector, kCountAll included,
    // gives all items.
    case kCountScalars: return r.quantityCount - r.matrixCount;
    default: return r.quantityCount;
  }
}

// A whole number at the start of text; the text after it through end.
bool ReadWholeNumber(const char* text, const char** end, long* value) {
  const char* p = SkipBlanks(text);
  // Leading blanks are skipped and at least one digit is needed; a value above 100000000 before
  // another digit is refused, which keeps v * 10 within a long, and end skips trailing blanks so
  // the caller can test for ':' or the end of text.
  if (*p < '0' || *p > '9') return false;
  long v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    if (v > 100000000) return false;
    v = v * 10 + (*p - '0');
  }
  *value = v;
  *end = SkipBlanks(p);
  return true;
}

}  // namespace

OutputRequestLists& GetOutputRequestLists() { return gLists; }

void ResetOutputRequests() {
  gLists.outputs.clear();
  gLists.encodes.clear();
}

const char* OutputRequestWord(int32_t type) {
  return type == kOutputEncodeRequest ? "OutputEncode" : type == kOutputPlotRequest ? "OutputPlot" : "Output";
}

// Each item is trimmed and cut at its first blank, the rest after further blanks becoming units:
// "q1 rad" gives name q1 and units rad, and an item with no blank has empty units.
std::vector<OutputRequestItem> SplitOutputRequestItems(const char* text) {
  std::vector<OutputRequestItem> items;
  std::vector<char> copy = WritableCopy(text);
  unsigned count = 0;
  // Text that does not split gives an empty vector.
  if (!SplitArguments(copy.data(), &count, '\0', true, false)) return items;
  ForEachCutItem(copy.data(), count, [&](char* item) {
    char* start = const_cast<char*>(SkipBlanks(item));
    TrimTrailingWhiteSpace(start);
    OutputRequestItem entry;
    if (char* blank = std::strchr(start, ' ')) {
      *blank = '\0';
      entry.units = SkipBlanks(blank + 1);
    }
    entry.name = start;
    items.push_back(std::move(entry));
  });
  return items;
}

bool AddOutputRequest(const char* text, int32_t type, bool listAfter) {
  std::vector<char> copy = WritableCopy(text);
  unsigned count = 0;
  if (!SplitArguments(copy.data(), &count, '\0', true, true)) return false;
  // An argument with no items is reported with message 180 and nothing is stored.
  if (count == 0) return PrintMessage("180", {text, OutputRequestWord(type)}) != 0;
  int32_t matrices = 0;
  bool ok = true;
  ForEachCutItem(copy.data(), count, [&](char* item) {
    // Once an item fails the later items are skipped, so only the first failing item's messages
    // are printed.
    if (!ok) return;
    char* start = const_cast<char*>(SkipBlanks(item));
    TrimTrailingWhiteSpace(start);
    if (!*start) {
      // A comma at the end opens no item, but two commas in a row leave one out.
      PrintMessage("605", {OutputRequestWord(type), text});
      ok = false;
      return;
    }
    bool isMatrix = false;
    ok = ValidateItem(start, type, &isMatrix);
    if (isMatrix) ++matrices;
  });
  // Nothing is stored until every item passes, so a rejected request leaves both lists as they
  // were.
  if (!ok) return false;
  // The text is kept without a comma at its end: the lists of several requests are joined
  // with commas, where it would make an empty item.
  std::string kept = text;
  const auto trimEnd = [&kept] {
    while (!kept.empty() && (kept.back() == ' ' || kept.back() == '\t')) kept.pop_back();
  };
  trimEnd();
  // Only one trailing comma is dropped, with blanks on either side of it: "x, y , " is kept as "x,
  // y".
  if (!kept.empty() && kept.back() == ',') kept.pop_back();
  trimEnd();
  // The record keeps the pointer SaveString returns, since the local string is gone when this
  // function returns; quantityCount is the number of split items.
  ListOf(type).push_back(OutputRequest{SaveString(kept.c_str()), static_cast<int32_t>(count), matrices, type});
  if (listAfter) ListOutputRequestsIfSeveral(type);
  return true;
}

int32_t CountOutputRequests(int32_t type) {
  if (type == kOutputEncodeRequest) return static_cast<int32_t>(gLists.encodes.size());
  const int32_t plots = CountOutputPlotRequests();
  // Output requests are the shared vector's records less the OutputPlot ones.
  return type == kOutputPlotRequest ? plots : static_cast<int32_t>(gLists.outputs.size()) - plots;
}

int32_t CountOutputPlotRequests() {
  int32_t n = 0;
  for (const OutputRequest& r : gLists.outputs) n += r.type == kOutputPlotRequest;
  return n;
}

const OutputRequest* GetOutputRequest(int32_t type, int32_t n) {
  const int64_t i = ListIndexOf(type, n);
  return i < 0 ? nullptr : &ListOf(type)[static_cast<size_t>(i)];
}

const char* GetOutputListEntryText(int32_t i) {
  // These three index the shared outputs vector or the encodes vector directly, across Output and
  // OutputPlot alike; an index out of range gives null or 0.
  return i >= 0 && i < static_cast<int32_t>(gLists.outputs.size()) ? gLists.outputs[i].text : nullptr;
}

int32_t GetOutputRequestCountField(int32_t i, int32_t selector) {
  return i >= 0 && i < static_cast<int32_t>(gLists.outputs.size()) ? CountField(gLists.outputs[i], selector) : 0;
}

int32_t GetEncodeRequestCountField(int32_t i, int32_t selector) {
  return i >= 0 && i < static_cast<int32_t>(gLists.encodes.size()) ? CountField(gLists.encodes[i], selector) : 0;
}

int32_t SumOutputRequestCounts(int32_t selector) {
  int32_t n = 0;
  for (const OutputRequest& r : gLists.outputs) n += CountField(r, selector);
  return n;
}

int32_t CountOutputEncodeQuantities(int32_t selector) {
  int32_t n = 0;
  for (const OutputRequest& r : gLists.encodes) n += CountField(r, selector);
  return n;
}

int32_t SumOutputRequestTextLengths() {
  size_t n = 0;
  for (const OutputRequest& r : gLists.outputs) n += std::strlen(r.text);
  return static_cast<int32_t>(n);
}

bool RemoveOutputRequest(int32_t type, int32_t n) {
  const int64_t i = ListIndexOf(type, n);
  if (i < 0) return false;
  std::vector<OutputRequest>& list = ListOf(type);
  // Erasing shifts later records down, so the next request of the type now has number n.
  list.erase(list.begin() + i);
  return true;
}

int32_t ListOutputRequests(int32_t type) {
  const char* word = OutputRequestWord(type);
  const int32_t count = CountOutputRequests(type);
  if (count == 0) {
    PrintMessage("974", {word});
    return 0;
  }
  std::string text;
  for (int32_t i = 0; i < count; ++i) {
    const OutputRequest* r = GetOutputRequest(type, i);
    char head[64];
    // Requests are numbered from 1 in the listing, and a blank is added after each comma of the
    // stored text, so "x,y" is shown as "x, y".
    std::snprintf(head, sizeof head, "\n%s %u:  ", word, static_cast<unsigned>(i + 1));
    text += head;
    for (const char* p = r->text; *p; ++p) {
      text += *p;
      if (*p == ',') text += ' ';
    }
  }
  text += '\n';
  PutConsoleText(text.c_str());
  return count;
}

int32_t ListOutputRequestsIfSeveral(int32_t type) {
  // OutputEncode requests are never listed here, and 0 is returned for them rather than their
  // count.
  if (type == kOutputEncodeRequest) return 0;
  const int32_t count = CountOutputRequests(type);
  if (count >= 2) ListOutputRequests(type);
  return count;
}

std::string GetOutputRequestNames(const OutputRequest& request) {
  std::string names;
  // The names come from splitting the stored text again, so units typed after a name are left out.
  for (const OutputRequestItem& item : SplitOutputRequestItems(request.text)) {
    if (!names.empty()) names += ',';
    names += item.name;
  }
  return names;
}

void WriteOutputRequestNames(const OutputRequest& request, std::FILE* stream) {
  if (stream) std::fputs(GetOutputRequestNames(request).c_str(), stream);
}

uint8_t AddOutputRequestCommand(uint8_t type, char* arguments) {
  const char* text = arguments ? SkipBlanks(arguments) : "";
  // "x," is as incomplete as "x,,y": an item was meant and is missing.
  std::string typed = text;
  while (!typed.empty() && (typed.back() == ' ' || typed.back() == '\t')) typed.pop_back();
  // A trailing comma is refused with message 607 here, before AddOutputRequest, which would drop
  // it silently.
  if (!typed.empty() && typed.back() == ',') return PrintMessage("607", {OutputRequestWord(type), text});
  return AddOutputRequest(text, type, true) ? 1 : 0;
}

uint8_t ClearOutputRange(const char* keyword, char* range, uint8_t type) {
  const char* p = range ? SkipBlanks(range) : "";
  long first = 0;
  long last = 0;
  const char* end = nullptr;
  // Accepts "i" or "i:j" with blanks allowed around the numbers; "2:4" gives first 2 and last 4,
  // while text after the range, a zero or a reversed range gives message 181.
  bool ok = ReadWholeNumber(p, &end, &first);
  if (ok) {
    last = first;
    if (*end == ':') ok = ReadWholeNumber(end + 1, &end, &last);
  }
  if (!ok || *end || first < 1 || last < first) return PrintMessage("181", {keyword});
  if (last > CountOutputRequests(type)) {
    // A range that reads but reaches past the list: say how many there are.
    const std::string count = std::to_string(CountOutputRequests(type));
    return PrintMessage("610", {keyword, p, count.c_str(), OutputRequestWord(type)});
  }
  // Numbers refer to the list before the command: remove from the last one down.
  for (long n = last; n >= first; --n) RemoveOutputRequest(type, static_cast<int32_t>(n - 1));
  ListOutputRequestsIfSeveral(type);
  return 1;
}

uint8_t ClearAllOutputRequests(uint8_t type) {
  // Returns 0 with no message when there is nothing to clear; otherwise the first request of the
  // type is removed until none remain.
  if (CountOutputRequests(type) == 0) return 0;
  while (RemoveOutputRequest(type, 0)) {
  }
  return 1;
}
