// An expression as one line of text, written into memory instead of the writer's output.
#include <cstdio>
#include <cstdlib>

#include "interpreter/settings/settings.h"
#include "symbolic/writer/syntax_writer.h"

namespace {

// A stdio stream into a growing memory buffer; Take() closes it and hands back the text.
class MemoryTextStream {
 public:
  MemoryTextStream() : file_(open_memstream(&buffer_, &size_)) {}
  ~MemoryTextStream() {
    if (file_) std::fclose(file_);
    std::free(buffer_);
  }
  MemoryTextStream(const MemoryTextStream&) = delete;
  MemoryTextStream& operator=(const MemoryTextStream&) = delete;
  std::FILE* file() const { return file_; }
  std::string Take() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    return buffer_ ? std::string(buffer_, size_) : std::string();
  }

 private:
  char* buffer_ = nullptr;
  size_t size_ = 0;
  std::FILE* file_;
};

}  // namespace

std::string SyntaxWriter::WriteExpressionToText(ExprNode* expression, unsigned digits) {
  MemoryTextStream memory;
  if (!memory.file()) return {};
  {
    Settings& settings = GetSettings();
    ScopedValue<std::FILE*> output(outputStream, memory.file());
    ScopedValue<uint32_t> startColumn(Column(), 0);
    ScopedValue<int32_t> writerDigits(numberDigits, digits ? static_cast<int32_t>(digits) : numberDigits);
    ScopedValue<unsigned> displayDigits(settings.digits, digits ? digits : settings.digits);
    WidthRaiseScope unlimited(*this, WidthRaiseScope::kMaxRaise);
    WriteExpression(expression, memory.file());
  }
  return memory.Take();
}
