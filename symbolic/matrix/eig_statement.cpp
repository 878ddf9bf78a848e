/*
 * Runs the legacy Eig statement: it checks the form, splits its three arguments in place and
 * passes them to GetEigenvalues.
 */
#include "symbolic/matrix/eig_statement.h"

#include <cstring>

#include "interpreter/arguments/argument_split.h"
#include "interpreter/keywords/keyword_match.h"
#include "symbolic/matrix/matrix_builtins.h"

uint8_t ExecuteEigStatement(const char* name, char* arguments) {
  if (!name || !arguments || !MatchKeyword(name, "Eig") || !IsLegacyDialect()) return 255;
  unsigned count = 0;
  if (!SplitArguments(arguments, &count, ')', false, false) || count != 3) return 255;
  // The first call only counts; this one leaves the arguments one after another, each ended by a
  // terminator, which the next lines step over.
  SplitArguments(arguments, &count, ')', true, false);
  char* matrix = arguments;
  char* values = matrix + std::strlen(matrix) + 1;
  char* vectors = values + std::strlen(values) + 1;
  return GetEigenvalues(name, matrix, values, vectors) ? 1 : 0;
}
