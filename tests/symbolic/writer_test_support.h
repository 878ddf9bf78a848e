#pragma once
// Helpers for the writer tests: a memory stream to catch a writer's output, small code
// writers that override only the slots of their language a test needs, and a fixture that
// puts the display writer, the settings and the loop state back to their start.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/expr_builder.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/settings/setting_words.h"
#include "interpreter/settings/settings.h"
#include "symbolic/display/console_transcripts.h"
#include "symbolic/display/screen_syntax_writer.h"
#include "symbolic/expr/builtin_symbols.h"
#include "interpreter/symbols/symbol_table.h"
#include "symbolic/writer/syntax_writer.h"
#include "support/test_session.h"
#include "symbolic/writer/memory_text_stream.h"

using MemoryStream = MemoryTextStream;

// A code writer with plain output: no wrapping, only the column kept.
class TestCodeWriter : public SyntaxWriter {
 public:
  unsigned WriteText(const char* text) override {
    if (!text) return Column();
    for (const char* p = text; *p; ++p) {
      if (*p == '\r') {
        Column() = 0;
        continue;
      }
      PutOutputChar(static_cast<unsigned char>(*p));
      Column() = *p == '\n' ? 0 : Column() + 1;
    }
    return Column();
  }
  const char* Indent() const override { return "\t"; }
  void WriteHelperFunctions() override {}

 protected:
  void SetUp() {
    ResetSyntaxWriterFields();
    SetUpSyntaxWriter(kProblemAlgebraic, nullptr, nullptr);
    numberDigits = 16;
  }
};

// C: pow(x,2), "Pi", fabs, sign0IsZero, z[n].
class TestCWriter final : public TestCodeWriter {
 public:
  TestCWriter() { SetUp(); }
  ~TestCWriter() override { DestroySyntaxWriter(); }
  SyntaxLanguage LanguageId() const override { return kLanguageC; }
  const char* PiName() const override { return "Pi"; }
  void IndexedName(unsigned long number, std::string& out) override {
    MakeLoopIndexName(out);
    out += "[" + std::to_string(number) + "]";
  }
  unsigned IndexOrigin() const override { return 0; }
  const char* FunctionName(WriterFunction function) const override {
    if (function == WriterFunction::kAbs) return "fabs";
    if (function == WriterFunction::kSign) return "sign0IsZero";
    return SyntaxWriter::FunctionName(function);
  }
  const char* PowerOperator() const override { return ","; }
  const char* PowerPrefix() const override { return "pow("; }
  const char* PowerSuffix() const override { return ")"; }
};

// Fortran: x**2, "Pi", upper-case function names, Z(n), primes written as p.
class TestFortranWriter final : public TestCodeWriter {
 public:
  TestFortranWriter() { SetUp(); }
  ~TestFortranWriter() override { DestroySyntaxWriter(); }
  SyntaxLanguage LanguageId() const override { return kLanguageFortran; }
  const char* PiName() const override { return "Pi"; }
  void IndexedName(unsigned long number, std::string& out) override {
    MakeLoopIndexName(out);
    out += "(" + std::to_string(number) + ")";
  }
  const char* FunctionName(WriterFunction function) const override {
    switch (function) {
      case WriterFunction::kSqrt: return "SQRT";
      case WriterFunction::kAbs: return "ABS";
      case WriterFunction::kSin: return "SIN";
      case WriterFunction::kCos: return "COS";
      default: return SyntaxWriter::FunctionName(function);
    }
  }
  void MakeDerivativeName(const Symbol& symbol, std::string& out) override {
    out = symbol.name ? symbol.name : "";
    for (char& c : out) {
      if (c == '\'') c = 'p';
    }
  }
  const char* PowerOperator() const override { return "**"; }
};

// Start state for every writer test: empty pools, start settings, no prompt yet, and the
// display writer writing its own copy into memory.
class WriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMemoryForTest();
    ResetSymbolTable();
    ResetSettingValues();
    Settings& settings = GetSettings();
    settings.digits = 7;
    settings.lineWidth = 0;
    settings.lineSpacing = 0;
    LoopState& loop = GetLoopState();
    loop.commandNumber = 0;
    loop.lastRecordedNumber = 0;
    loop.lastPromptKind = PromptKind::kResponse;
    ScreenSyntaxWriter& screen = GetScreenSyntaxWriter();
    GetTranscriptState().responseTranscript = transcript_.file();
    screen.outputStream = nullptr;
    screen.Column() = 0;
    screen.widthRaise = 0;
    screen.lineWidth = kDefaultWriterLineWidth;
    screen.numberDigits = 7;
    screen.topLevel = true;
    screen.walkOperation = 0;
  }
  void TearDown() override {
    GetTranscriptState().responseTranscript = nullptr;
    ResetMemoryForTest();
  }
  ExprNode* Build(std::string_view tokens) { return BuildExpression(tokens, symbols_); }
  // A Symbol in its name tree, as a declaration makes it, so that lookups by name find it.
  Symbol* Make(char kind, const char* name) {
    Symbol* symbol = FindOrCreateSymbol(kind, name);
    symbol->kind = kind;
    symbols_.Add(name, symbol);
    return symbol;
  }
  std::string Transcript() { return transcript_.Text(); }

  TestSymbols symbols_;
  MemoryTextStream transcript_;
};
