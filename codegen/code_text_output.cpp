/*
 * Writes generated program text to a SyntaxWriter's stream and keeps the writer's column and its
 * last two non-blank characters up to date, so the writer can pick break points. Write is the path
 * that tests for breaks: outside a quote it asks the writer's CanBreakLineAt, and at the hard
 * limit it forces WriteContinuation. WriteRaw expands tabs into the indent with no break test, and
 * WriteVerbatim passes tabs through unchanged. All three emit through Put, which also tracks
 * whether a quote is open under the quote rule.
 */
#include "codegen/code_text_output.h"

#include "interpreter/console/program_files.h"

void CodeTextOutput::Put(SyntaxWriter& writer, char c) {
  if (std::FILE* out = writer.OutputStream()) std::fputc(static_cast<unsigned char>(c), out);
  if (c == '\n') {
    writer.Column() = 0;
    writer.lastNonBlank[0] = writer.lastNonBlank[1] = 0;
    inQuote_ = false;  // no literal of these languages runs over a line end unbroken
    return;
  }
  ++writer.Column();
  // Blanks never enter lastNonBlank, so after "a = " it holds '=' then 'a'.
  if (c != ' ') {
    writer.lastNonBlank[1] = writer.lastNonBlank[0];
    writer.lastNonBlank[0] = c;
  }
  switch (rule_) {
    case CodeQuoteRule::kKeepDoubleQuoted:
      if (c == '"') inQuote_ = !inQuote_;
      break;
    case CodeQuoteRule::kKeepSingleQuoted:
      if (c == '\'') inQuote_ = !inQuote_;
      break;
    case CodeQuoteRule::kBreakAnywhere:
      break;
  }
}

void CodeTextOutput::WriteRaw(SyntaxWriter& writer, const char* text) {
  if (!text) return;
  for (const char* p = text; *p; ++p) {
    // A tab becomes the writer's current indent, and a '\r' writes nothing but resets the column
    // as if a line had just begun.
    if (*p == '\t') {
      for (const char* q = writer.Indent(); q && *q; ++q) Put(writer, *q);
    } else if (*p == '\r') {
      writer.Column() = 0;
      writer.lastNonBlank[0] = writer.lastNonBlank[1] = 0;
    } else {
      Put(writer, *p);
    }
  }
}

void CodeTextOutput::WriteVerbatim(SyntaxWriter& writer, const char* text) {
  for (const char* p = text; p && *p; ++p) Put(writer, *p);
}

unsigned CodeTextOutput::Write(SyntaxWriter& writer, const char* text) {
  if (!text) return writer.Column();
  // C escapes: a backslash inside a literal keeps the next character (an escaped quote).
  bool escaped = false;
  for (size_t i = 0; text[i]; ++i) {
    const char c = text[i];
    if (c == '\r') {
      writer.Column() = 0;
      writer.lastNonBlank[0] = writer.lastNonBlank[1] = 0;
      continue;
    }
    if (c == '\n') {
      Put(writer, c);
      continue;
    }
    if (c == '\t') {
      WriteRaw(writer, "\t");
      continue;
    }
    // The hard limit is tested first, so at that column a line is continued even inside a quoted
    // literal.
    if (hardLimit_ && writer.Column() >= hardLimit_) {
      writer.WriteContinuation();
    } else if (!inQuote_ && writer.CanBreakLineAt(text, i, writer.Column())) {
      if (!writer.fixedWidth) {
        while (text[i] == ' ') ++i;
        if (!text[i]) break;
        if (text[i] == '\n' || text[i] == '\t' || text[i] == '\r') {
          --i;  // the line ends (or is indented) here anyway
          continue;
        }
      }
      writer.WriteContinuation();
    }
    const char out = text[i];
    // The character after a backslash bypasses Put, so an escaped quote such as \" never toggles
    // inQuote_.
    if (escaped) {
      escaped = false;
      if (std::FILE* stream = writer.OutputStream()) std::fputc(static_cast<unsigned char>(out), stream);
      ++writer.Column();
      continue;
    }
    if (inQuote_ && rule_ == CodeQuoteRule::kKeepDoubleQuoted && out == '\\') escaped = true;
    Put(writer, out);
  }
  return writer.Column();
}

void CodeTextOutput::CopyProgramFile(SyntaxWriter& writer, const char* fileName, unsigned before) {
  std::FILE* in = OpenProgramFileForReading(fileName, false, false);
  if (!in) return;
  for (unsigned i = 0; i < before; ++i) Put(writer, '\n');
  char buffer[4096];
  size_t n;
  std::FILE* out = writer.OutputStream();
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
    if (out) std::fwrite(buffer, 1, n, out);
  }
  std::fclose(in);
  // The copied bytes are not tracked, so the state is reset as after a line end, whatever the file
  // ended with.
  writer.Column() = 0;
  writer.lastNonBlank[0] = writer.lastNonBlank[1] = 0;
  inQuote_ = false;
}
