/*
 * Recognises old and legacy spellings of keywords and prints the notices about them: 029 for an
 * obsolete word, 030 for a replaced one, 648 when a replaced word is not carried out, and a few
 * fixed notices. IsLegacyDialect decides whether an old word is accepted quietly, accepted with a
 * notice, or only reported. ReplacedWordNotedScope holds a word in the shared message state for
 * its lifetime. While it does, ReportReplacedKeyword skips message 030 for that word.
 */
#include "interpreter/keywords/old_words.h"

#include "interpreter/keywords/keyword_match.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/text/text_utils.h"

namespace {
bool Equal(const char* w, const char* n) { return w && n && CompareNoCase(w, n) == 0; }
}  // namespace

const char* MatchObsoleteKeyword(const char* w, const char* old, const char* replacement, int which) {
  if (!Equal(w, old)) return nullptr;
  // The legacy dialect accepts the old word silently. A `which` of 1 returns the replacement, and
  // any other value returns the old literal.
  if (!IsLegacyDialect()) PrintMessage("029", {w, replacement});
  return which == 1 ? replacement : old;
}

const char* MatchLegacyKeyword(const char* w, const char* old) {
  return IsLegacyDialect() && Equal(w, old) ? old : nullptr;
}

const char* MatchRenamedName(const char* w, const char* old, const char* replacement) {
  if (!Equal(w, old)) return nullptr;
  // The legacy dialect keeps the old name. Otherwise the name is reported and null is returned, so
  // the caller does not accept it.
  if (IsLegacyDialect()) return old;
  ReportRenamedName(w, replacement);
  return nullptr;
}

const char* MatchOldKeywordAndReport(const char* w, const char* old, const char* replacement) {
  return Equal(w, old) ? ReportReplacedKeyword(w, replacement) : nullptr;
}

const char* ReportReplacedKeyword(const char* w, const char* replacement) {
  // Message 030 is skipped only when W equals the word noted by an active ReplacedWordNotedScope.
  if (!Equal(w, GetMessageState().notedReplacedWord)) PrintMessage("030", {w, replacement});
  return replacement;
}

uint8_t RefuseReplacedWord(const char* w, const char* replacement) {
  ReportReplacedKeyword(w, replacement);
  // The replacement is reported first, and then message 648 states that the command was not
  // carried out.
  return ReportReplacedWordNotCarriedOut(w, replacement);
}

uint8_t ReportReplacedWordNotCarriedOut(const char* w, const char* replacement) {
  return PrintMessage("648", {w, replacement});
}

// The previous noted word is saved and restored by the destructor, so scopes nest.
ReplacedWordNotedScope::ReplacedWordNotedScope(const char* word) : saved_(GetMessageState().notedReplacedWord) {
  GetMessageState().notedReplacedWord = word;
}

ReplacedWordNotedScope::~ReplacedWordNotedScope() { GetMessageState().notedReplacedWord = saved_; }

const char* NoticeObsoleteKeyword(const char* w, const char* replacement) {
  PrintMessage("029", {w, replacement});
  return replacement;
}

const char* ReportRenamedName(const char* w, const char* replacement) {
  // The legacy dialect gets notice 029. Otherwise it is 030, which an active
  // ReplacedWordNotedScope can suppress.
  return IsLegacyDialect() ? NoticeObsoleteKeyword(w, replacement) : ReportReplacedKeyword(w, replacement);
}

const char* ReportMethodNotice(const char* object, const char* callText, const char* method, bool flag) {
  // The flag picks message 351 when true and 352 when false, with the same three arguments.
  PrintMessage(flag ? "351" : "352", {object, callText, method});
  return method;
}

const char* PrintKeywordNotice387(const char* n) {
  PrintMessage("387", {n});
  return n;
}

const char* PrintKeywordNotice388(const char* n) {
  PrintMessage("388", {n});
  return n;
}

const char* PrintKeywordNotice389(const char* n) {
  PrintMessage("389", {n});
  return n;
}
