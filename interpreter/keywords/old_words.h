#pragma once
#include <cstdint>
// Words of the older dialect. Three policies: accepted everywhere with a notice
// (MatchObsoleteKeyword); accepted only in the legacy dialect and reported otherwise
// (MatchLegacyKeyword, MatchRenamedName); never accepted, only reported with the word that
// replaces them (MatchOldKeywordAndReport). Every matcher returns a canonical literal passed
// in by the caller, never the typed text, so results compare by address.

// W equals old: outside the legacy dialect notice 029 (W, replacement). Returns replacement
// when which is 1, else old.
const char* MatchObsoleteKeyword(const char* w, const char* old, const char* replacement, int which);
// W equals old and the legacy dialect is in force: old.
const char* MatchLegacyKeyword(const char* w, const char* old);
// Legacy dialect: W equals old gives old. Otherwise W equals old is reported with
// ReportRenamedName and gives null.
const char* MatchRenamedName(const char* w, const char* old, const char* replacement);
// W equals old: message 030 (W, replacement), and the replacement.
const char* MatchOldKeywordAndReport(const char* w, const char* old, const char* replacement);

// Message 030 (W, replacement), unless W is the word a ReplacedWordNotedScope holds; returns
// replacement.
const char* ReportReplacedKeyword(const char* w, const char* replacement);
// While it lives, the word (noted already by the caller that hands it on) is not noted again.
class ReplacedWordNotedScope {
 public:
  explicit ReplacedWordNotedScope(const char* word);
  ~ReplacedWordNotedScope();
  ReplacedWordNotedScope(const ReplacedWordNotedScope&) = delete;
  ReplacedWordNotedScope& operator=(const ReplacedWordNotedScope&) = delete;

 private:
  const char* saved_;
};
// A replaced word that is not carried out: message 030 (W, replacement), then 648 saying so;
// returns 0, the failure code.
uint8_t RefuseReplacedWord(const char* w, const char* replacement);
// Message 648 alone, for a word whose recogniser gave its notice 030 already; returns 0.
uint8_t ReportReplacedWordNotCarriedOut(const char* w, const char* replacement);
// Notice 029 (W, replacement); returns replacement.
const char* NoticeObsoleteKeyword(const char* w, const char* replacement);
// Notice 029 in the legacy dialect, message 030 otherwise; returns replacement.
const char* ReportRenamedName(const char* w, const char* replacement);
// Message 351 (flag set) or 352 with the object, the call text and the method; returns method.
const char* ReportMethodNotice(const char* object, const char* callText, const char* method, bool flag);
// Messages 387, 388 and 389 with N; each returns N.
const char* PrintKeywordNotice387(const char* n);
const char* PrintKeywordNotice388(const char* n);
const char* PrintKeywordNotice389(const char* n);
