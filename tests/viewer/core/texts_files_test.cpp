/*
 * Checks the viewer's text helpers, file-name handling, line writing and reading, data-file
 * reasons and user-name lookup, using fixed inputs and real temporary folders. Table-driven cases
 * print their input when they fail. Every message for the user is caught by a handler guard whose
 * lambda appends the message's lines to a list, so tests compare exact wording. The permission
 * case runs as an unprivileged child process when the test runs as superuser. The user-name case
 * clears the environment variables it touches and then restores them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/fifo_reader.h"
#include "viewer/core/files.h"
#include "viewer/core/system_commands.h"
#include "viewer/core/texts.h"
#include "viewer/core/user_messages.h"

namespace {

// A null string and an empty string both count as empty, but a single blank does not.
TEST(ViewerTexts, EmptinessAndComparison) {
  EXPECT_TRUE(QxString::IsEmpty(QString()));
  EXPECT_TRUE(QxString::IsEmpty(""));
  EXPECT_FALSE(QxString::IsEmpty(" "));
  // Equals gives false for two null strings, yet true for two empty ones. A null string also
  // matches nothing when case is ignored.
  EXPECT_FALSE(QxString::Equals(QString(), QString()));
  EXPECT_TRUE(QxString::Equals("", ""));
  EXPECT_TRUE(QxString::EqualsIgnoreCase("Plot", "pLOT"));
  EXPECT_FALSE(QxString::EqualsIgnoreCase(QString(), "x"));
}

// The three flags remove spaces around operators, before parentheses and around delimiters. With
// all flags off, runs of blanks and tabs shrink to one space and the ends are trimmed. For
// example, "f ( x )" loses only the blanks before each parenthesis and keeps the one after "(".
TEST(ViewerTexts, WhiteSpaceNormalisation) {
  struct Case { const char* in; bool ops, parens, delims; const char* out; };
  const Case cases[] = {
      {"  a\t\tb  ", false, false, false, "a b"},
      {"a + b", false, false, false, "a + b"},
      {"a + b", true, false, false, "a+b"},
      {"f ( x )", false, true, false, "f( x)"},
      {"1 , 2 ; 3", false, false, true, "1,2;3"},
      {"", true, true, true, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QxString::DeleteExtraWhiteSpaceInStringBuffer(c.in, c.ops, c.parens, c.delims), QString(c.out)) << c.in;
}

TEST(ViewerTexts, TokensQuotesAndCarets) {
  // Every character of the delimiter set splits the text, and empty pieces are dropped. So ",1,,2
  // 3," yields three tokens.
  EXPECT_EQ(QxString::GetTokenizedStringsFromStringBuffer(",1,,2 3,", ", "), QStringList({"1", "2", "3"}));
  EXPECT_TRUE(QxString::GetTokenizedStringsFromStringBuffer("", ",").isEmpty());
  // A quote that already has a backslash before it is left alone. Only the bare quote after "a"
  // gains a backslash.
  EXPECT_EQ(QxString::ReplaceDoubleQuoteInStringWithBackslashDoubleQuote("a\"b\\\"c"), QString("a\\\"b\\\"c"));
  EXPECT_EQ(QxString::ReplaceCaretInStringWithDoubleAsterisk("x^2+y^3"), QString("x**2+y**3"));
  // The count is how many spaces go before the text, not a target width. "ab" with 3 becomes five
  // characters, and a negative count adds nothing.
  EXPECT_EQ(QxString::StringPadWithSpacesBefore("ab", 3), QString("   ab"));
  EXPECT_EQ(QxString::StringPadWithSpacesBefore("ab", -1), QString("ab"));
}

// No typed text can end a gnuplot string or begin a new command.
TEST(ViewerTexts, EscapingForGnuplotStrings) {
  struct Case { const char* in; const char* out; };
  // Every backslash is doubled first, then each double quote and backtick gets one backslash. This
  // is why an escaped quote from the input ends up as three backslashes and a quote. Each control
  // character becomes a backslash and three octal digits.
  const Case cases[] = {
      {"plain", "plain"},
      {"say \"hi\"", "say \\\"hi\\\""},
      {"kept \\\" quote", "kept \\\\\\\" quote"},
      {"ends in \\", "ends in \\\\"},
      {"a\\nb", "a\\\\nb"},
      // Control characters are octal escapes: a file name keeps its line feed.
      {"two\nlines\r\n\"; system \"rm x", "two\\012lines\\015\\012\\\"; system \\\"rm x"},
      // gnuplot hands backticks to the shell, inside double quotes too.
      {"c`touch X`.1", "c\\`touch X\\`.1"},
      {"\\`id`", "\\\\\\`id\\`"},
      {"tab\tbell\a", "tab\\011bell\\007"},
  };
  for (const Case& c : cases) EXPECT_EQ(QxString::EscapeForGnuplotDoubleQuotes(c.in), QString(c.out)) << c.in;
}

// A shown text keeps its own escapes; only what would end the string or run the shell is
// escaped, and line ends go.
TEST(ViewerTexts, EscapingShownTextsForGnuplot) {
  struct Case { const char* in; const char* out; };
  // Here an existing escape is honoured: a quote after an odd run of backslashes stays as it is,
  // and one after an even run gets one more. A single trailing backslash is doubled so that it
  // cannot escape the closing quote, while a trailing pair stays as it is. Control characters are
  // dropped rather than escaped.
  const Case cases[] = {
      {"plain", "plain"},
      {"a\\nb", "a\\nb"},
      {"say \"hi\"", "say \\\"hi\\\""},
      {"kept \\\" quote", "kept \\\" quote"},
      {"two \\\\\" quote", "two \\\\\\\" quote"},
      {"ends in \\", "ends in \\\\"},
      {"ends in \\\\", "ends in \\\\"},
      {"two\nlines\r\n\"; system \"rm x", "twolines\\\"; system \\\"rm x"},
      {"c`touch X`.1", "c\\`touch X\\`.1"},
      {"\\`id`", "\\`id\\`"},
      {"tab\tbell\a", "tabbell"},
  };
  for (const Case& c : cases) EXPECT_EQ(QxString::EscapeTextForGnuplotDoubleQuotes(c.in), QString(c.out)) << c.in;
}

// What may stand outside quotes: numeric expressions, never a command, a file or a string.
TEST(ViewerTexts, SafeGnuplotExpressions) {
  // The safe list includes comparisons, the ternary operator, braces, a range in brackets and the
  // empty text. Only a single "=" counts as assignment, so "!=", ">=" and "==" pass.
  for (const char* safe : {"sin(x)", "t**2*sin(t)", "x < 5*pi/4 ? sin(x) : cos(x)", "atan2(y, x)", "abs({1,2})",
                           "-1.0E+300", "graph 0.5", "x != 3 && x >= 1 || x <= -1 || x == 0", "!x", "~1", "", "2.5",
                           "[0:1]"})
    EXPECT_TRUE(QxString::IsSafeGnuplotExpression(safe)) << safe;
  // Refused: backticks, system in any case, ";" and "#", a quote after a comma, unbalanced
  // parentheses or brackets, assignment, "$" and "@", a trailing backslash, the printf-style
  // functions, and a line break.
  for (const char* unsafe : {"`touch X`", "system(\"touch X\")", "SYSTEM(a)", "sin(x); !touch X", "sin(x) # c",
                             "1, '<touch X'", "x)+(", "(x", "a=3", "$1", "@m", "x\\", "sprintf(a, 1)", "1\n2",
                             "gprintf(a,x)", "sin(x)]", "1 ] ; x"})
    EXPECT_FALSE(QxString::IsSafeGnuplotExpression(unsafe)) << unsafe;
}

TEST(ViewerTexts, NamesAndPlausibleFunctions) {
  // A name starts with a letter and continues with letters, digits or underscores.
  for (const char* good : {"x", "theta", "t_2", "Ab9"}) EXPECT_TRUE(QxString::IsValidIndependentVariableName(good)) << good;
  for (const char* bad : {"", "2t", "_t", "t-1", "a b"}) EXPECT_FALSE(QxString::IsValidIndependentVariableName(bad)) << bad;
  struct Case { const char* expression; const char* variable; bool plausible; };
  const Case cases[] = {
      {"t^2*sin(t)", "t", true}, {"sin(x)", "t", false}, {"2*pi*t", "t", true}, {"t2", "t", false},
      {"t", "t", true},          {"", "t", false},       {"x < 5*pi/4 ? sin(x) : cos(x)", "x", true},
      {"exp(-t) + 3", "t", true}, {"tan(t)", "t", true}, {"sin(t)", "2t", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QxString::IsValidMathFunctionOfIndependentVariable(c.expression, c.variable), c.plausible) << c.expression;
}

TEST(ViewerFiles, NamesSuffixesAndQuotes) {
  // The short name is the last path component, so a trailing slash leaves it empty.
  EXPECT_EQ(QxDirFileName("/a/b/run.1").GetShortName(), QString("run.1"));
  EXPECT_EQ(QxDirFileName("/a/b/").GetShortName(), QString());
  // The suffix is looked for only in the last component and starts after its last dot. So a dotted
  // folder gives none, and "plot.tar.gz" gives "gz".
  EXPECT_EQ(QxDirFileName("/a/b.c/run").GetSuffix(), QString());
  EXPECT_EQ(QxDirFileName("plot.tar.gz").GetSuffix(), QString("gz"));
  EXPECT_EQ(QxFile::GetSuffixSeparatorIndex("a.b.c"), 3);
  // A plain path is wrapped in double quotes even without a space. A name already in single quotes
  // is kept, but "''" with nothing inside gets double quotes around it.
  EXPECT_EQ(QxFile::WrapFileNameInSingleOrDoubleQuotesIfMacintoshOrSpacePresent("/x/my file"), QString("\"/x/my file\""));
  EXPECT_EQ(QxFile::WrapFileNameInSingleOrDoubleQuotesIfMacintoshOrSpacePresent("/x/y"), QString("\"/x/y\""));
  EXPECT_EQ(QxFile::WrapFileNameInSingleOrDoubleQuotesIfMacintoshOrSpacePresent("'a b'"), QString("'a b'"));
  EXPECT_EQ(QxFile::WrapFileNameInSingleOrDoubleQuotesIfMacintoshOrSpacePresent("''"), QString("\"''\""));
}

TEST(ViewerFiles, MissingFilesAndLines) {
  QStringList messages;
  QxUserMessageHandlerGuard collect([&](const QStringList& lines) { messages << lines; });
  // An empty name fails without any message. This is why exactly two lines are collected after the
  // second call.
  EXPECT_FALSE(QxDirFileName::NewDirFileName(QString(), "", false, true));
  EXPECT_FALSE(QxDirFileName::NewDirFileName(QString(), "nowhere.txt", true, true));
  ASSERT_EQ(messages.size(), 2);
  EXPECT_EQ(messages[0], QString("Error: The file  nowhere.txt  does not exist."));
  EXPECT_EQ(messages[1], "Current working directory is:  " + QDir::currentPath());
  messages.clear();
  // With a folder given and the third argument false, a missing file is still accepted, but it is
  // reported in two lines.
  EXPECT_TRUE(QxDirFileName::NewDirFileName("/no/such", "f", false, true));  // may be created later
  EXPECT_EQ(messages, QStringList({"Error: The file  f  does not exist in the folder:", "/no/such"}));

  QTemporaryDir dir;
  const QString path = dir.filePath("lines.txt");
  {
    QxFileWriter writer(path, 4, false);  // a tiny buffer exercises the flushes
    ASSERT_TRUE(writer.IsOpen());
    // The carriage return, the empty line and the unterminated last line check how the reader
    // splits lines.
    writer.WriteStringToFile("one\r\n\n");
    writer.WriteDoubleToFile(0.001);
    writer.WriteStringToFile("\nlast without end");
    ASSERT_TRUE(writer.Close());
  }
  QxFileReader reader(path, true);
  QString line;
  QStringList lines;
  while (reader.ReadLineFromFile(line, false)) lines << line;
  EXPECT_EQ(lines, QStringList({"one", "0.001", "last without end"}));
  QxFileReader keep(path, true);
  int n = 0;
  while (keep.ReadLineFromFile(line, true)) ++n;
  EXPECT_EQ(n, 4);

  messages.clear();
  // A writer whose folder does not exist reports the failure at construction and stays closed.
  QxFileWriter bad(dir.filePath("no/such/folder/x"), 10, false);
  EXPECT_FALSE(bad.IsOpen());
  ASSERT_FALSE(messages.isEmpty());
  EXPECT_EQ(messages[0], QString("Error: The following file could not be opened (or found)."));

  ASSERT_TRUE(QxFile::CopyFileFromTo(path, dir.filePath("copy.txt")));
  QFile a(path), b(dir.filePath("copy.txt"));
  ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
  EXPECT_EQ(a.readAll(), b.readAll());

  QxFile::DeleteFileOnExit(dir.filePath("copy.txt"));
  // Files marked for deletion are removed when this call runs, not only when the program exits.
  QxFile::DeleteFilesMarkedForDeletionOnExit();
  EXPECT_FALSE(QxFile::DoesFileExist(dir.filePath("copy.txt")));
}

// The viewer's own files (a gnuplot file the user keeps, the command files) go through a link
// to the file it names, keeping its permissions, and into a pipe where it is; a link to
// nothing or to a folder is named and left as it was.
TEST(ViewerFiles, AWriterGoesThroughLinksAndRefusesALinkToNothingOrAFolder) {
  // The target lives in a second temporary folder, so the test can check that nothing else is
  // written beside it.
  QTemporaryDir dir, elsewhere;
  const QString target = elsewhere.filePath("kept.gp");
  {
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old\n");
  }
  // A mode other than the usual default shows whether writing replaces the file or only rewrites
  // its contents.
  ASSERT_EQ(chmod(QFile::encodeName(target).constData(), 0640), 0);
  ASSERT_TRUE(QFile::link(target, dir.filePath("to-file")));
  // The reader drains the pipe while the writer writes, so the writer does not block on a pipe
  // with no reader.
  FifoReader reader(QFile::encodeName(dir.filePath("pipe")).toStdString());
  ASSERT_TRUE(reader.ready());
  ASSERT_TRUE(QFile::link(dir.filePath("pipe"), dir.filePath("to-pipe")));
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
  ASSERT_TRUE(QFile::link(dir.filePath("folder"), dir.filePath("to-folder")));
  ASSERT_TRUE(QFile::link(dir.filePath("gone/x"), dir.filePath("to-nothing")));
  for (const char* name : {"to-file", "to-pipe"}) {
    QxFileWriter writer(dir.filePath(name), 16, false);
    ASSERT_TRUE(writer.IsOpen()) << name;
    EXPECT_TRUE(writer.WriteStringToFile("set output\n"));
    EXPECT_TRUE(writer.Close());
    // Writing must leave the link itself in place, not a plain file in its stead.
    EXPECT_TRUE(QFileInfo(dir.filePath(name)).isSymLink()) << name;
  }
  QFile kept(target);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("set output\n"));
  struct stat info {};
  ASSERT_EQ(stat(QFile::encodeName(target).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  // Only the target is in its folder afterwards, with no scratch or backup file left beside it.
  EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.gp"});
  EXPECT_EQ(reader.Finish(), "set output\n");
  // The pipe must still be a pipe, not a regular file put in its place.
  EXPECT_TRUE(reader.StillAPipe());

  QStringList messages;
  QxUserMessageHandlerGuard collect([&](const QStringList& lines) { messages << lines; });
  const struct {
    const char* name;
    QString reason;
  } refused[] = {{"to-nothing", "it is a link to " + dir.filePath("gone/x") + ", which does not exist"},
                 {"to-folder", QStringLiteral("it is a link to a folder")}};
  for (const auto& c : refused) {
    messages.clear();
    QxFileWriter writer(dir.filePath(c.name), 16, false);
    EXPECT_FALSE(writer.IsOpen()) << c.name;
    // The message has three lines: the error, the path of the link, and the folder with the
    // reason. For a dangling link the reason names the missing path it points to.
    EXPECT_EQ(messages, QStringList({"Error: Unable to write the file", dir.filePath(c.name),
                                     "in the folder  " + dir.path() + "  (" + c.reason + ")."}))
        << messages.join("\n").toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath(c.name)).isSymLink()) << c.name;
  }
  // A link to a missing path must not cause its folders to be created.
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("gone")));
  EXPECT_TRUE(QDir(dir.filePath("folder")).isEmpty());
}

// The reason a file without read permission gives, found as a user the permission stops (the
// superuser reads every file: then a child process that has become nobody asks).
std::optional<QString> ReasonForUnprivilegedUser(const QString& path) {
  // A user who is not superuser is already stopped by the permission, so they are asked directly.
  if (geteuid() != 0) return QxFile::GetReasonDataFileCannotBeRead(path);
  int answer[2];
  if (pipe(answer) != 0) return QStringLiteral("no pipe");
  // The superuser reads any file, so a child process gives up its identity and asks in its place.
  const pid_t child = fork();
  if (child == 0) {
    // The child closes its copy of the read end and the parent closes its copy of the write end.
    // The parent's read loop then ends at end of file once the child exits.
    close(answer[0]);
    const std::optional<QString> reason =
        setgid(65534) == 0 && setuid(65534) == 0 ? QxFile::GetReasonDataFileCannotBeRead(path) : QStringLiteral("no setuid");
    // A readable file gives no reason, so the word "readable" is sent instead and turned back into
    // an empty optional at the end.
    const QByteArray bytes = reason ? reason->toUtf8() : QByteArray("readable");
    if (write(answer[1], bytes.constData(), static_cast<size_t>(bytes.size())) < 0) _exit(2);
    // _exit ends the child without running the test framework's exit handlers, which belong to the
    // parent.
    _exit(0);
  }
  close(answer[1]);
  QByteArray bytes;
  char buffer[256];
  for (ssize_t n; (n = read(answer[0], buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
  close(answer[0]);
  // Waiting reaps the child so that no zombie process is left behind.
  waitpid(child, nullptr, 0);
  return bytes == "readable" ? std::nullopt : std::optional<QString>(QString::fromUtf8(bytes));
}

TEST(ViewerFiles, WhyADataFileCannotBeRead) {
  QTemporaryDir dir;
  // The folder must let the unprivileged user reach the file.
  ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
  const QString readable = dir.filePath("readable.txt"), locked = dir.filePath("locked.txt");
  for (const QString& path : {readable, locked}) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1 2\n");
  }
  // Mode 0 removes every permission, so only the superuser could still read the file.
  ASSERT_EQ(chmod(QFile::encodeName(locked).constData(), 0), 0);
  EXPECT_FALSE(QxFile::GetReasonDataFileCannotBeRead(readable));
  EXPECT_EQ(QxFile::GetReasonDataFileCannotBeRead(dir.filePath("missing.txt")), QString("does not exist"));
  EXPECT_EQ(QxFile::GetReasonDataFileCannotBeRead(dir.path()), QString("is a folder, not a data file"));
  // A device that exists but is not a regular file gets its own reason.
  EXPECT_EQ(QxFile::GetReasonDataFileCannotBeRead("/dev/zero"), QString("is not a regular file"));
  EXPECT_EQ(ReasonForUnprivilegedUser(locked), QString("cannot be read: Permission denied"));

  // One message, with the whole path; a missing file keeps the "does not exist" message.
  QStringList messages;
  QxUserMessageHandlerGuard collect([&](const QStringList& lines) { messages << lines; });
  const QString oldCwd = QDir::currentPath();
  QDir::setCurrent(dir.path());
  // The function returns true when it has issued an error. The folder "." is reported with its
  // absolute path, not as typed.
  EXPECT_TRUE(QxFile::IssueErrorIfDataFileCannotBeRead("."));
  EXPECT_FALSE(QxFile::IssueErrorIfDataFileCannotBeRead("readable.txt"));
  // The working directory is restored before the checks, so a failing check cannot leave it
  // changed for later tests.
  QDir::setCurrent(oldCwd);
  EXPECT_EQ(messages, QStringList({"Error: The file  " + QDir(dir.path()).absolutePath() + "  is a folder, not a data file."}));
}

}  // namespace

namespace {

// Without USER and LOGNAME the account is still named, from the account database.
TEST(ViewerSystem, TheUserAccountIsNamedWithoutItsVariables) {
  // Both the values and whether each variable was set at all are saved. This lets a variable that
  // was unset be unset again afterwards.
  const QByteArray user = qgetenv("USER"), logname = qgetenv("LOGNAME");
  const bool hadUser = qEnvironmentVariableIsSet("USER"), hadLogname = qEnvironmentVariableIsSet("LOGNAME");
  qunsetenv("USER");
  qunsetenv("LOGNAME");
  // Both variables are restored right after the call, before any assertion that could end the test
  // early.
  const QString name = QxSystemCommands::GetUserName();
  if (hadUser) qputenv("USER", user);
  if (hadLogname) qputenv("LOGNAME", logname);
  // The expected name comes from the account entry for the effective user.
  const passwd* entry = getpwuid(geteuid());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(name.toStdString(), std::string(entry->pw_name));
  // When USER is set it is preferred over the account database.
  qputenv("USER", "someone");
  EXPECT_EQ(QxSystemCommands::GetUserName(), QString("someone"));
  if (hadUser) qputenv("USER", user); else qunsetenv("USER");
}

}  // namespace
