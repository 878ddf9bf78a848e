// The code writers' text channel writes a text that needs no line-break test at once. Over
// random texts, widths, break settings and quote states it must write what the channel's
// character-by-character path writes; that path is kept here as it was, as the reference.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "codegen/programs/code_text_output.h"
#include "interpreter/settings/settings.h"
#include "support/test_session.h"
#include "symbolic/writer/syntax_writer.h"
#include "symbolic/writer/memory_text_stream.h"

namespace {

// The channel's path, one character at a time.
class ReferenceText {
 public:
  // The rule picks which quote characters are tracked; a hardLimit of zero means no column forces
  // a continuation.
  explicit ReferenceText(CodeQuoteRule rule, unsigned hardLimit) : rule_(rule), hardLimit_(hardLimit) {}
  // Writes one character to the writer's stream if there is one, then keeps the column and the
  // last two non-blank characters up to date. A newline resets the column and all quote and
  // comment state.
  void Put(SyntaxWriter& writer, char c) {
    if (std::FILE* out = writer.OutputStream()) std::fputc(static_cast<unsigned char>(c), out);
    if (c == '\n') {
      writer.Column() = 0;
      writer.lastNonBlank[0] = writer.lastNonBlank[1] = 0;
      inQuote_ = false;
      lineComment_ = false;
      quotedOnLine_ = 0;
      // During a continuation the statement head survives the line break, so a FORMAT statement is
      // still recognised on the wrapped line.
      if (!continuing_) statementHead_.clear();
      return;
    }
    ++writer.Column();
    if (c != ' ') {
      writer.lastNonBlank[1] = writer.lastNonBlank[0];
      writer.lastNonBlank[0] = c;
    }
    // C-style text toggles on double quotes. Single-quoted text toggles on apostrophes, and a %
    // outside quotes starts a comment that lasts to the newline. Fortran keeps the first 12
    // non-blank characters outside quotes, upper-cased, and counts the quoted characters since the
    // last apostrophe.
    if (rule_ == CodeQuoteRule::kKeepDoubleQuoted) {
      if (c == '"') inQuote_ = !inQuote_;
    } else if (rule_ == CodeQuoteRule::kKeepSingleQuoted) {
      if (c == '\'') {
        inQuote_ = !inQuote_;
      } else if (c == '%' && !inQuote_) {
        lineComment_ = true;
      }
    } else {
      if (statementHead_.size() < 12 && !inQuote_ && c != ' ') {
        statementHead_ += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      }
      if (c == '\'') {
        inQuote_ = !inQuote_;
        quotedOnLine_ = 0;
      } else if (inQuote_) {
        ++quotedOnLine_;
      }
    }
  }
  // Sets continuing_ so that the newline inside the continuation text leaves statementHead_ in
  // place.
  void WriteContinuationText(SyntaxWriter& writer, const char* text) {
    continuing_ = true;
    WriteRaw(writer, text);
    continuing_ = false;
  }
  // Skips a leading statement label of digits, then looks for FORMAT(. For example, "6021
  // FORMAT(" is stored without blanks as "6021FORMAT(", and i stops at 4.
  bool InsideFormat() const {
    size_t i = 0;
    while (i < statementHead_.size() && std::isdigit(static_cast<unsigned char>(statementHead_[i]))) ++i;
    return statementHead_.compare(i, 7, "FORMAT(") == 0;
  }
  // kJoined reserves room for the characters that close and rejoin a split literal. A doubled
  // apostrophe is handled as one unit of two characters, so it is never split. Returns the number
  // of characters consumed.
  size_t WriteFortranQuoted(SyntaxWriter& writer, const char* text, size_t i, unsigned limit) {
    constexpr unsigned kJoined = 3;
    const char c = text[i];
    if (!inQuote_) {
      // Before an opening quote, breaks the line unless the quote, one character and the joiner
      // still fit. For example, with limit 40 it breaks once the column exceeds 35.
      if (limit && writer.Column() + 1 + 1 + kJoined > limit) writer.WriteContinuation();
      Put(writer, c);
      return 1;
    }
    const size_t n = c == '\'' && text[i + 1] == '\'' ? 2 : 1;
    const bool closes = c == '\'' && n == 1;
    // Splits only inside the literal, only after at least one quoted character on this line, and
    // never at the closing quote. For example, with limit 40 and n 1, column 36 still writes
    // (36+1+3 = 40) but column 37 splits.
    if (!closes && limit && quotedOnLine_ > 0 && writer.Column() + n + kJoined > limit) {
      // The literal is closed with a quote plus a joiner: "," inside a FORMAT, "//" elsewhere. It
      // is reopened with a quote after the continuation.
      for (const char* j = InsideFormat() ? "'," : "'//"; *j; ++j) Put(writer, *j);
      writer.WriteContinuation();
      Put(writer, '\'');
    }
    for (size_t k = 0; k < n; ++k) Put(writer, text[i + k]);
    return n;
  }
  unsigned WriteFortran(SyntaxWriter& writer, const char* text) {
    // Quoted text is split only against the effective width in fixed form, or against hardLimit_
    // otherwise; with neither, literals are never split.
    const unsigned limit = writer.fixedWidth ? writer.EffectiveLineWidth() : hardLimit_;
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
      // Quoted characters go only through WriteFortranQuoted, so neither the hard limit nor
      // CanBreakLineAt applies inside a literal.
      if (inQuote_ || c == '\'') {
        i += WriteFortranQuoted(writer, text, i, limit);
        continue;
      }
      if (hardLimit_ && writer.Column() >= hardLimit_) {
        writer.WriteContinuation();
      } else if (writer.CanBreakLineAt(text, i, writer.Column())) {
        // In free form the blanks at the break are dropped. If the text ends there nothing more is
        // written, and a control character goes back to its own branch, because this loop has no
        // increment.
        if (!writer.fixedWidth) {
          while (text[i] == ' ') ++i;
          if (!text[i]) break;
          if (text[i] == '\n' || text[i] == '\t' || text[i] == '\r') continue;
        }
        writer.WriteContinuation();
      }
      Put(writer, text[i]);
      ++i;
    }
    return writer.Column();
  }
  // Writes continuation and indent text without any break checks, so a continuation never triggers
  // another one. A tab becomes the writer's Indent and a carriage return only resets the column.
  void WriteRaw(SyntaxWriter& writer, const char* text) {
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
  unsigned Write(SyntaxWriter& writer, const char* text) {
    if (rule_ == CodeQuoteRule::kFortranQuoted) return WriteFortran(writer, text);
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
      // The hard limit comes first and, unlike the break test, applies even inside quotes and
      // comments.
      if (hardLimit_ && writer.Column() >= hardLimit_) {
        writer.WriteContinuation();
      } else if (!inQuote_ && !lineComment_ && writer.CanBreakLineAt(text, i, writer.Column())) {
        if (!writer.fixedWidth) {
          while (text[i] == ' ') ++i;
          if (!text[i]) break;
          if (text[i] == '\n' || text[i] == '\t' || text[i] == '\r') {
            // Steps back one so the loop's ++i lands on the control character, which then takes
            // its own branch.
            --i;
            continue;
          }
        }
        writer.WriteContinuation();
      }
      const char out = text[i];
      // The character after a backslash in a double-quoted string bypasses Put, so an escaped
      // quote neither toggles inQuote_ nor updates lastNonBlank, though the column still advances.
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

 private:
  CodeQuoteRule rule_;
  unsigned hardLimit_;
  bool inQuote_ = false;
  bool lineComment_ = false;
  bool continuing_ = false;
  // Counts the characters written inside the current literal since its opening quote or the last
  // doubled apostrophe. The newline reset restarts the count on each continued line.
  unsigned quotedOnLine_ = 0;
  std::string statementHead_;
};

// A code writer over one of the two channels, its output in memory.
template <typename Channel>
class ChannelWriter final : public SyntaxWriter {
 public:
  ChannelWriter(CodeQuoteRule rule, unsigned hardLimit, SyntaxLanguage language)
      : channel_(rule, hardLimit), language_(language) {
    // The fields are reset first, then the stream is pointed at the in-memory file so both
    // channels' output can be compared as text.
    ResetSyntaxWriterFields();
    outputStream = memory_.file();
  }
  // Clears the stream pointer so the base part, destroyed after memory_, no longer refers to its
  // file.
  ~ChannelWriter() override { outputStream = nullptr; }
  unsigned WriteText(const char* text) override { return channel_.Write(*this, text); }
  void WriteContinuation() override {
    // Fixed-form Fortran continues with & in column 6 of a new line. Free form ends the line with
    // & and starts the next with "     &". Matlab uses " ..." and other languages a newline, tab
    // and four spaces.
    if (language_ == kLanguageFortran) {
      channel_.WriteContinuationText(*this, fixedWidth ? "\n     &" : "&\n     &");
    } else {
      channel_.WriteRaw(*this, language_ == kLanguageMatlab ? " ...\n    " : "\n\t    ");
    }
  }
  SyntaxLanguage LanguageId() const override { return language_; }
  void IndexedName(unsigned long, std::string& out) override { out.clear(); }
  const char* Indent() const override { return "   "; }
  void WriteHelperFunctions() override {}
  std::string Text() { return memory_.Text(); }

 private:
  MemoryTextStream memory_;
  Channel channel_;
  SyntaxLanguage language_;
};

TEST(CodeTextPlainTest, TextWrittenAtOnceIsTextWrittenCharacterByCharacter) {
  ResetSessionForTest();
  // Clears the session line width so only the widths set on each writer below take effect.
  GetSettings().lineWidth = 0;
  // A fixed seed makes every run draw the same texts and settings.
  std::mt19937 random(5171);
  const std::vector<std::string> pieces = {"x", "alpha1", "z[12]", " = ", " + ", " - ", "*", "/", "pow(", ")", "(",
                                           ", ", ";", "0.5", "1.0E-07", "  ", " ", "\"", "'", "%", "\\",
                                           "\n", "\t", "\r", "sin(q1)", "-", "==", "&&", "{", "}",
                                           "''", "6021  FORMAT(", "'a literal text'", "**"};
  size_t atOnce = 0;
  size_t splitLiterals = 0;
  for (int round = 0; round < 400; ++round) {
    const SyntaxLanguage language = std::vector<SyntaxLanguage>{kLanguageC, kLanguageMatlab, kLanguageFortran}[random() % 3];
    const CodeQuoteRule rule = language == kLanguageC        ? CodeQuoteRule::kKeepDoubleQuoted
                               : language == kLanguageMatlab ? CodeQuoteRule::kKeepSingleQuoted
                                                             : CodeQuoteRule::kFortranQuoted;
    // Half the writers have no hard limit; the others force continuations at column 40 or 90.
    const unsigned hardLimit = std::vector<unsigned>{0, 0, 40, 90}[random() % 4];
    ChannelWriter<CodeTextOutput> fast(rule, hardLimit, language);
    ChannelWriter<ReferenceText> reference(rule, hardLimit, language);
    const unsigned width = 12 + random() % 80;
    const bool fixed = random() % 5 == 0;
    for (SyntaxWriter* writer : {static_cast<SyntaxWriter*>(&fast), static_cast<SyntaxWriter*>(&reference)}) {
      writer->lineWidth = width;
      writer->fixedWidth = fixed;
    }
    for (int n = 0; n < 60; ++n) {
      std::string text;
      const int count = 1 + static_cast<int>(random() % 5);
      for (int k = 0; k < count; ++k) text += pieces[random() % pieces.size()];
      const bool unbroken = random() % 4 == 0;
      fast.noBreak = reference.noBreak = unbroken;
      // Remembers the output size so the checks below look only at what this text produced.
      const size_t before = fast.Text().size();
      const unsigned column = fast.WriteText(text.c_str());
      EXPECT_EQ(column, reference.WriteText(text.c_str())) << '"' << text << '"';
      // Counts texts with no control, quote, comment or escape characters that produced no line
      // break: the cases written at once.
      if (fast.Text().find('\n', before) == std::string::npos && text.find_first_of("\n\r\t\"'%\\") == std::string::npos) ++atOnce;
      ASSERT_EQ(fast.Text(), reference.Text()) << '"' << text << "\" width " << width << (fixed ? " fixed" : "");
      ASSERT_EQ(fast.lastNonBlank[0], reference.lastNonBlank[0]) << '"' << text << '"';
      ASSERT_EQ(fast.lastNonBlank[1], reference.lastNonBlank[1]) << '"' << text << '"';
      // Counts texts whose output split a Fortran literal, so the test proves the split path was
      // exercised.
      if (fast.Text().find("'//", before) != std::string::npos || fast.Text().find("',\n", before) != std::string::npos) ++splitLiterals;
    }
  }
  // Many texts took the plain way, and many met the width.
  EXPECT_GT(atOnce, 3000u);
  EXPECT_GT(splitLiterals, 50u);
}

}  // namespace
