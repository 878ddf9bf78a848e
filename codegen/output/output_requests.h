#pragma once
// The Output, OutputPlot and OutputEncode requests: which quantities a run or a generated
// program writes. Output and OutputPlot requests share one list whose order is the order of
// the numbered output files; OutputEncode requests (computed and returned by generated code,
// never written to a file) have a list of their own. Requests stay for the session until
// they are removed.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class SyntaxWriter;

enum OutputRequestType : int32_t {
  kOutputEncodeRequest = 0,
  kOutputRequest = 1,
  kOutputPlotRequest = 2,
};

// Selector of the count fields: every item, the matrix items, the scalar items.
enum OutputCountSelector : int32_t { kCountAll = 0, kCountMatrices = 1, kCountScalars = 2 };

struct OutputRequest {
  const char* text;       // the request as typed (persistent copy)
  int32_t quantityCount;  // listed items
  int32_t matrixCount;    // items that are matrix quantities
  int32_t type;           // OutputRequestType
};

struct OutputRequestLists {
  std::vector<OutputRequest> outputs;  // Output and OutputPlot, in the order given
  std::vector<OutputRequest> encodes;  // OutputEncode
};
OutputRequestLists& GetOutputRequestLists();
// Empties both lists (start of a session; tests).
void ResetOutputRequests();

// The command word of a request type: "Output", "OutputPlot" or "OutputEncode".
const char* OutputRequestWord(int32_t type);

// Validates the comma list of quantities (each optionally followed by a blank and units) and
// appends a request; with listAfter, lists the requests of that type when there are two or
// more. False after a message; a rejected request leaves the lists unchanged.
bool AddOutputRequest(const char* text, int32_t type, bool listAfter);
int32_t CountOutputRequests(int32_t type);
int32_t CountOutputPlotRequests();
// The n-th request (from 0) of the type, or null.
const OutputRequest* GetOutputRequest(int32_t type, int32_t n);
const char* GetOutputListEntryText(int32_t i);
int32_t GetOutputRequestCountField(int32_t i, int32_t selector);
int32_t GetEncodeRequestCountField(int32_t i, int32_t selector);
int32_t SumOutputRequestCounts(int32_t selector);
int32_t CountOutputEncodeQuantities(int32_t selector);
int32_t SumOutputRequestTextLengths();
// Removes the n-th request (from 0) of the type; whether it existed.
bool RemoveOutputRequest(int32_t type, int32_t n);
// Lists the requests of the type (message 027 when there are none); the number listed.
int32_t ListOutputRequests(int32_t type);
int32_t ListOutputRequestsIfSeveral(int32_t type);
// The item names of a request joined by "," with their units removed.
std::string GetOutputRequestNames(const OutputRequest& request);
void WriteOutputRequestNames(const OutputRequest& request, std::FILE* stream);
// The items of a request text, each with its units (null when none), cut from a copy.
struct OutputRequestItem {
  std::string name;
  std::string units;  // empty: none typed
};
std::vector<OutputRequestItem> SplitOutputRequestItems(const char* text);

// The listing file ".dir" of a generated program's output files.
void WriteOutputFileListing(SyntaxWriter& writer);

// Commands: the Output words with their argument, ClearOutput with a range "i" or "i:j", and
// ClearOutput without one (result 1 when there were requests, else 0).
uint8_t AddOutputRequestCommand(uint8_t type, char* arguments);
uint8_t ClearOutputRange(const char* keyword, char* range, uint8_t type);
uint8_t ClearAllOutputRequests(uint8_t type);
