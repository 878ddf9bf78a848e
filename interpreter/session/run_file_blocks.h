#pragma once
// Finding the blocks of IF, ELSEIF and ELSE in the text of a command file. A block is the
// text between a '{' and its matching '}' (nesting counted; '%' comments and quoted
// strings ignored up to the end of their line).
#include <cstdio>

struct BlockSpan {
  long start = 0;  // just after the '{'
  long end = 0;    // after the line that holds the matching '}', or just after that '}' when
                   // the line goes on with the next branch of the chain
};

// Locates the block of the branch whose line begins at `from`: after the parenthesised
// condition (withCondition) or after the first word (ELSE), only blanks, line ends, '&'
// marks and comments may come before the '{'. False when there is no such '{' or it has
// no matching '}'. The file position is left anywhere.
bool LocateBlock(std::FILE* file, long from, bool withCondition, BlockSpan* span);

// The block that the first '{' of the line beginning at `from` opens, whatever stands before
// it on the line (a branch line that could not be read). False when the line holds no '{'
// or it has no matching '}'.
bool LocateBlockOfLine(std::FILE* file, long from, BlockSpan* span);

// The end of an IF chain whose running branch ends at `from`: the ELSEIF(...) and ELSE
// branches that follow (blank and comment lines between them ignored) are skipped, and
// the end of the last one is returned (`from` when there is none). -1 when a skipped
// branch has unmatched braces. The file position is left anywhere.
long FindChainEnd(std::FILE* file, long from);

// The end of a chain that cannot be run (its braces are laid out in a way the reader cannot
// keep to), for going on after it: each block its lines open, and the branch lines after
// it, with their blocks. -1 when a '{' of it has no matching '}'.
long EndOfMalformedChain(std::FILE* file, long from);

// The word a normalised command begins with, as the chain reader sees it.
enum class BranchWord { kNone, kIf, kElseIf, kElse };
BranchWord ClassifyBranchCommand(const char* command);

// The branch word that a text (the rest of a line after a '}') begins with, blanks before it
// allowed: ELSEIF( or ELSE alone, before a '{' or before a comment.
BranchWord ClassifyBranchText(const char* text);
