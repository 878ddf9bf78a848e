// An expression as one line of text, written into memory instead of the writer's output.
#include <cstdio>
#include <cstdlib>

#include "interpreter/settings/settings.h"
#include "symbolic/writer/memory_text_stream.h"
#include "symbolic/writer/syntax_writer.h"

std::string SyntaxWriter::WriteExpressionToText(ExprNode* expression, unsigned digits) {
  MemoryTextStream memory;
  if (!memory.file()) return {};
  {
    Settings& settings = GetSettings();
    ScopedValue<std::FILE*> output(outputStream, memory.file());
    ScopedValue<uint32_t> startColumn(Column(), 0);
    ScopedValue<int32_t> writerDigits(numberDigits, digits ? static_cast<int32_t>(digits) : numberDigits);
    ScopedValue<unsigned> displayDigits(settings.digits, digits ? digits : settings.digits);
    // Numbers written to be rounded are all rounded: a name would keep pi whole.
    ScopedValue<bool> named(nameConstants, digits == 0 && nameConstants);
    WidthRaiseScope unlimited(*this, WidthRaiseScope::kMaxRaise);
    WriteExpression(expression, memory.file());
  }
  return memory.Take();
}
