#include "codegen/programs/code_text_output.h"

#include <cctype>

#include "interpreter/console/program_files.h"

void CodeTextOutput::Put(SyntaxWriter& writer, char c) {
  if (std::FILE* out = writer.OutputStream()) std::fputc(static_cast<unsigned char>(c), out);
  if (c == '\n') {
    writer.Column() = 0;
    writer.lastNonBlank[0] = writer.lastNonBlank[1] = 0;
    inQuote_ = false;  // no literal of these languages runs over a line end unbroken
    lineComment_ = false;
    quotedOnLine_ = 0;
    if (!continuing_) statementHead_.clear();
    return;
  }
  ++writer.Column();
  if (c != ' ') {
    writer.lastNonBlank[1] = writer.lastNonBlank[0];
    writer.lastNonBlank[0] = c;
  }
  switch (rule_) {
    case CodeQuoteRule::kKeepDoubleQuoted:
      // (A line end inside a C comment is only a longer comment.)
      if (c == '"') inQuote_ = !inQuote_;
      break;
    case CodeQuoteRule::kKeepSingleQuoted:
      // A MATLAB comment runs to the end of its line: a continuation there would be code.
      if (c == '\'') {
        inQuote_ = !inQuote_;
      } else if (c == '%' && !inQuote_) {
        lineComment_ = true;
      }
      break;
    case CodeQuoteRule::kFortranQuoted:
      if (statementHead_.size() < 12 && !inQuote_ && c != ' ') {
        statementHead_ += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      }
      if (c == '\'') {
        inQuote_ = !inQuote_;
        quotedOnLine_ = 0;
      } else if (inQuote_) {
        ++quotedOnLine_;
      }
      break;
  }
}

bool CodeTextOutput::InsideFormat() const {
  // "6021  FORMAT(": the label, then the word (the blanks are not kept).
  size_t i = 0;
  while (i < statementHead_.size() && std::isdigit(static_cast<unsigned char>(statementHead_[i]))) ++i;
  return statementHead_.compare(i, 7, "FORMAT(") == 0;
}

size_t CodeTextOutput::WriteFortranQuoted(SyntaxWriter& writer, const char* text, size_t i, unsigned limit) {
  // The room a literal needs at the end of a line: its closing quote and the joiner.
  constexpr unsigned kJoined = 3;
  const char c = text[i];
  if (!inQuote_) {
    // A literal begins where the line has no room for its first character: on the next.
    if (limit && writer.Column() + 1 + 1 + kJoined > limit) writer.WriteContinuation();
    Put(writer, c);
    return 1;
  }
  const size_t n = c == '\'' && text[i + 1] == '\'' ? 2 : 1;  // '' is one apostrophe of the text
  const bool closes = c == '\'' && n == 1;
  if (!closes && limit && quotedOnLine_ > 0 && writer.Column() + n + kJoined > limit) {
    for (const char* j = InsideFormat() ? "'," : "'//"; *j; ++j) Put(writer, *j);
    writer.WriteContinuation();
    Put(writer, '\'');
  }
  for (size_t k = 0; k < n; ++k) Put(writer, text[i + k]);
  return n;
}

void CodeTextOutput::WriteRaw(SyntaxWriter& writer, const char* text) {
  if (!text) return;
  for (const char* p = text; *p; ++p) {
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

void CodeTextOutput::WriteContinuationText(SyntaxWriter& writer, const char* text) {
  continuing_ = true;
  WriteRaw(writer, text);
  continuing_ = false;
}

void CodeTextOutput::WriteVerbatim(SyntaxWriter& writer, const char* text) {
  for (const char* p = text; p && *p; ++p) Put(writer, *p);
}

unsigned CodeTextOutput::WriteFortran(SyntaxWriter& writer, const char* text) {
  // Fixed form ends its lines at column 72; free form at the hard limit, which leaves room
  // for the "&" that continues a line.
  const unsigned limit = writer.fixedWidth ? writer.EffectiveLineWidth() : hardLimit_;
  if (WritePlain(writer, text)) return writer.Column();
  for (size_t i = 0; text[i];) {
    const char c = text[i];
    if (c == '\r') {
      writer.Column() = 0;
      writer.lastNonBlank[0] = writer.lastNonBlank[1] = 0;
      ++i;
      continue;
    }
    if (c == '\n') {
      Put(writer, c);
      ++i;
      continue;
    }
    if (c == '\t') {
      WriteRaw(writer, "\t");
      ++i;
      continue;
    }
    if (inQuote_ || c == '\'') {
      i += WriteFortranQuoted(writer, text, i, limit);
      continue;
    }
    if (hardLimit_ && writer.Column() >= hardLimit_) {
      writer.WriteContinuation();
    } else if (writer.CanBreakLineAt(text, i, writer.Column())) {
      if (!writer.fixedWidth) {
        while (text[i] == ' ') ++i;
        if (!text[i]) break;
        if (text[i] == '\n' || text[i] == '\t' || text[i] == '\r') continue;  // the line ends here anyway
      }
      writer.WriteContinuation();
    }
    Put(writer, text[i]);
    ++i;
  }
  return writer.Column();
}

bool CodeTextOutput::WritePlain(SyntaxWriter& writer, const char* text) {
  // A text of names, numbers, operators and blanks that ends within the width (and before
  // the hard limit) meets no line-break test that could pass, and has no character that
  // opens a literal, a comment or an escape: character by character it would go out as it
  // is. So it is written at once, with the column and the last characters other than blanks
  // as writing it one by one leaves them.
  // (Fortran: a text inside a literal goes through the literal's rules whatever it holds.)
  const bool fortran = rule_ == CodeQuoteRule::kFortranQuoted;
  if (fortran && inQuote_) return false;
  size_t length = 0;
  for (;; ++length) {
    const char c = text[length];
    if (c == '\0') break;
    if (c == '\n' || c == '\r' || c == '\t' || c == '\'') return false;
    if (!fortran && (c == '"' || c == '%' || c == '\\')) return false;
  }
  if (length == 0) return false;
  const uint64_t end = static_cast<uint64_t>(writer.Column()) + length;
  // Fixed width tests the column before every character; otherwise a line is broken only
  // past the width, and never while a piece is kept together.
  if ((writer.fixedWidth || !writer.noBreak) && end > writer.EffectiveLineWidth()) return false;
  if (hardLimit_ && end > hardLimit_) return false;
  if (std::FILE* out = writer.OutputStream()) std::fwrite(text, 1, length, out);
  writer.Column() += static_cast<uint32_t>(length);
  unsigned found = 0;
  char last[2] = {0, 0};
  for (size_t i = length; i > 0 && found < 2; --i) {
    if (text[i - 1] != ' ') last[found++] = text[i - 1];
  }
  if (found == 2) {
    writer.lastNonBlank[0] = last[0];
    writer.lastNonBlank[1] = last[1];
  } else if (found == 1) {
    writer.lastNonBlank[1] = writer.lastNonBlank[0];
    writer.lastNonBlank[0] = last[0];
  }
  if (fortran) {
    // The statement's first characters other than blanks, as Put keeps them.
    for (size_t i = 0; i < length && statementHead_.size() < 12; ++i) {
      if (text[i] != ' ') statementHead_ += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    }
  }
  return true;
}

unsigned CodeTextOutput::Write(SyntaxWriter& writer, const char* text) {
  if (!text) return writer.Column();
  if (rule_ == CodeQuoteRule::kFortranQuoted) return WriteFortran(writer, text);
  if (WritePlain(writer, text)) return writer.Column();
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
    if (hardLimit_ && writer.Column() >= hardLimit_) {
      writer.WriteContinuation();
    } else if (!inQuote_ && !lineComment_ && writer.CanBreakLineAt(text, i, writer.Column())) {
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
  writer.Column() = 0;
  writer.lastNonBlank[0] = writer.lastNonBlank[1] = 0;
  inQuote_ = lineComment_ = false;
}
