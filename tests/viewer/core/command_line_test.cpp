/*
 * Tests the viewer's command-line handling: parsing of function arguments and bracketed column
 * lists, recognition of hand-off arguments (scratch script names and the viewer-folder key), and a
 * full pass that turns arguments into calls on a window target. The pass fixture runs inside a
 * fresh temporary directory holding two small data files. It resets the start-up state before and
 * after each test, because the hand-off file and the folder key are stored there and would leak
 * between tests. A recording target logs each call, and a message handler guard adds user messages
 * to the same log, so calls and errors are checked in the order they happened.
 */
#include "viewer/core/command_line.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "viewer/core/user_messages.h"
#include "viewer/core/start_up.h"

namespace {

using namespace QxCommandLine;

// The keyword matches in any letter case; the parenthesised variable list is optional and holds at
// most two names, and an empty right-hand side is still a valid function.
TEST(ChartixCommandLine, FunctionArguments) {
  auto f = ParseFunctionArgument("function(t)=sin(t)");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->expression, "sin(t)");
  EXPECT_EQ(f->variableName, QString("t"));
  EXPECT_FALSE(f->secondVariableName);

  f = ParseFunctionArgument("FUNCTION=x^2");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->expression, "x^2");
  EXPECT_FALSE(f->variableName);

  f = ParseFunctionArgument("Function(u,w)=u*w");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->variableName, QString("u"));
  EXPECT_EQ(f->secondVariableName, QString("w"));

  f = ParseFunctionArgument("function()=");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->expression, "");
  EXPECT_FALSE(f->variableName);

  // Not functions: these are file names.
  for (const char* name : {"functions=x", "function.dat", "func(t)=t", "function(t=x)",
                           "function)t(=x"})
    EXPECT_FALSE(ParseFunctionArgument(name)) << name;
}

TEST(ChartixCommandLine, ColumnLists) {
  EXPECT_EQ(ParseStringBufferToMatrixArrayOfPositiveIntegers("[1,2,3]"), QList<int>({1, 2, 3}));
  EXPECT_EQ(ParseStringBufferToMatrixArrayOfPositiveIntegers("[0,2]"), QList<int>({0, 2}));
  // A blank after the comma makes that piece the row index.
  EXPECT_EQ(ParseStringBufferToMatrixArrayOfPositiveIntegers("[1, 3]"), QList<int>({1, 0}));
  // A piece that is not a non-negative integer becomes 0 instead of failing the list; only missing
  // brackets or empty text make the whole parse fail.
  EXPECT_EQ(ParseStringBufferToMatrixArrayOfPositiveIntegers("[x,-2]"), QList<int>({0, 0}));
  for (const char* no : {"1,2", "[1,2", "1,2]", "", "["})
    EXPECT_FALSE(ParseStringBufferToMatrixArrayOfPositiveIntegers(no)) << no;
}

TEST(ChartixCommandLine, HandOffArgumentForms) {
  using namespace QxSystem;
  // The stem "_ktTmp." must match case exactly and be followed by exactly two digits, with or
  // without a leading folder; any extension after the digits is rejected.
  EXPECT_TRUE(IsCommandLineStringTmpGnuplotScriptFilenameForHostExecution("/tmp/_ktTmp.07"));
  EXPECT_TRUE(IsCommandLineStringTmpGnuplotScriptFilenameForHostExecution("_ktTmp.00"));
  for (const char* no : {"_kttmp.07", "/tmp/_ktTmp.7", "_ktTmp.0x", "_ktTmp.07.txt"})
    EXPECT_FALSE(IsCommandLineStringTmpGnuplotScriptFilenameForHostExecution(no)) << no;
  // The key is matched in any case but needs a value after "="; the prefix check alone accepts an
  // empty value.
  EXPECT_TRUE(IsCommandLineStringChartixDirectory("chartixdir=/opt/Chartix"));
  EXPECT_TRUE(IsCommandLineStringChartixDirectory("CHARTIXDIR=x"));
  EXPECT_FALSE(IsCommandLineStringChartixDirectory("ChartixDir="));
  EXPECT_TRUE(BeginsWithChartixDirectoryKey("ChartixDir="));
}

// Records what the pass asks of the window.
struct RecordingTarget : QxCommandLineTarget {
  // The call is logged even when refused, so a test can see that a rejected function was
  // attempted.
  bool AddFunctionCurveFromCommandLine(const QxFunctionArgument& f) override {
    calls << "function " + f.expression + " var " + f.variableName.value_or("-");
    return acceptFunctions;
  }
  int AddDataFileCurvesFromCommandLine(const QString& path, const QList<int>& columns) override {
    QStringList numbers;
    for (int c : columns) numbers << QString::number(c);
    calls << "data " + QFileInfo(path).fileName() + " [" + numbers.join(',') + "]";
    // Gives the count of curves added: 1 for an empty list, otherwise one fewer than the number of
    // columns, so [1,2,3] gives 2 and [1,3] gives 1.
    return columns.isEmpty() ? 1 : std::max<int>(0, columns.size() - 1);
  }
  void ViewGraphAfterCommandLine() override { calls << "view"; }
  QStringList calls;
  bool acceptFunctions = true;
};

class CommandLinePassTest : public ::testing::Test {
 protected:
  // Switching the current directory lets relative names such as "run.1" resolve against the test
  // files; the old path is restored in TearDown.
  void SetUp() override {
    saved_ = QDir::currentPath();
    QDir::setCurrent(dir_.path());
    for (const char* name : {"run.1", "other.dat"}) {
      QFile f(name);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("0 1\n");
    }
    QxSystem::ResetStartUpState();
  }
  void TearDown() override {
    QDir::setCurrent(saved_);
    QxSystem::ResetStartUpState();
  }
  QStringList Run(const QStringList& args, bool acceptFunctions = true) {
    RecordingTarget target;
    target.acceptFunctions = acceptFunctions;
    // Messages raised during the pass go into the same list as the target's calls, joined into one
    // entry per message.
    QxUserMessageHandlerGuard guard([&](const QStringList& lines) { target.calls << lines.join(" | "); });
    ParseCommandLineArgumentsDataFilesFunctionsGnuplotDirectory(args, target);
    return target.calls;
  }
  QTemporaryDir dir_;
  QString saved_;
};

TEST_F(CommandLinePassTest, FilesColumnListsAndFunctions) {
  // The second message line with the working directory appears only for bare names;
  // "sub/nothing.1" below carries a folder and gets no such line.
  const QString cwd = "Current working directory is:  " + QDir::toNativeSeparators(dir_.path());
  const struct {
    QStringList args;
    QStringList calls;
  } cases[] = {
      {{"run.1", "[1,2,3]"}, {"data run.1 [1,2,3]", "view"}},
      {{"run.1[1,3]"}, {"data run.1 [1,3]", "view"}},
      {{"run", "[0,2]"}, {"data run.1 [0,2]", "view"}},
      // After a curve, a bare name is not retried with ".1".
      {{"other.dat", "run"},
       {"data other.dat []", "Error: The file  run  does not exist. | " + cwd, "view"}},
      // A column list after a missing file is consumed with it.
      {{"nothing.1", "[1,2]"}, {"Error: The file  nothing.1  does not exist. | " + cwd}},
      {{"sub/nothing.1"}, {"Error: The file  sub/nothing.1  does not exist."}},
      {{"function(t)=sin(t)", "ChartixDir=/x", "/tmp/_ktTmp.03", ""},
       {"function sin(t) var t", "view"}},
      {{"functions=3"}, {"Error: The file  functions=3  does not exist. | " + cwd}},
  };
  // On failure the streamed arguments identify which case broke.
  for (const auto& c : cases) EXPECT_EQ(Run(c.args), c.calls) << c.args.join(' ').toStdString();
  // A refused function curve adds nothing, so nothing is viewed.
  EXPECT_EQ(Run({"function(s)=s"}, false), QStringList({"function s var s"}));
}

TEST_F(CommandLinePassTest, HandBackFileIsRecordedAsGivenTheLastOneWinning) {
  using namespace QxSystem;
  QStringList notes;
  QxUserMessageHandlerGuard guard([&](const QStringList& lines) { notes << lines.first(); });
  // Only a path is built here; the file is never created, which shows that recording does not need
  // it to exist.
  const QString scratch = QDir(dir_.path()).filePath("_ktTmp.04");

  // Recorded without a folder key and before the file exists (a missing one is reported when
  // a plot is made); recording creates nothing.
  ParseCommandLineArgumentsSetGnuplotDir({QDir(dir_.path()).filePath("_ktTmp.03"), scratch});
  // Of the two hand-off names given, only the later one is kept.
  EXPECT_EQ(GetAbsolutePathToTmpGnuplotScriptFilenameForHostExecution(), scratch);
  EXPECT_FALSE(QFile::exists(scratch));

  // The last folder key wins too, in any case.
  ResetStartUpState();
  ParseCommandLineArgumentsSetGnuplotDir({"chartixdir=/a", scratch, "CHARTIXDIR=/b"});
  EXPECT_EQ(GetAbsolutePathToTmpGnuplotScriptFilenameForHostExecution(), scratch);
  EXPECT_EQ(GetStartUpState().myAbsolutePathToFolderContainingChartixSetFromChartixCommandLineArg,
            "/b");
  EXPECT_TRUE(notes.isEmpty());
}

TEST_F(CommandLinePassTest, ViewerFolderSearch) {
  using namespace QxSystem;
  // Builds a viewer tree ending in Chartix with a PCWindows subfolder, plus a decoy folder whose
  // name does not end in Chartix.
  QDir(dir_.path()).mkpath("KtToolbox/Chartix/PCWindows");
  QDir(dir_.path()).mkpath("NotTheViewer");
  const QString viewer = QDir(dir_.path()).filePath("KtToolbox/Chartix");
  QStringList warned;
  QxUserMessageHandlerGuard guard([&](const QStringList& lines) { warned << lines.first(); });

  // A folder key that does not end in Chartix is passed over; the program folder serves.
  GetStartUpState().myAbsolutePathToFolderContainingChartixSetFromChartixCommandLineArg =
      QDir(dir_.path()).filePath("NotTheViewer");
  // Registers the program's own folder as the fallback used when the key folder is passed over.
  SystemClassStoreFullPathToClassContainingTheProgramsMainMethod(viewer);
  EXPECT_EQ(GetAbsolutePathToChartixFolderSomehow({}, true), viewer);
  EXPECT_EQ(GetAbsolutePathToChartixFolderSomehow("PCWindows", true),
            viewer + "/PCWindows");
  EXPECT_TRUE(warned.isEmpty());
  // A missing subfolder yields no result and produces a single file-not-found warning naming the
  // subfolder as given.
  EXPECT_FALSE(GetAbsolutePathToChartixFolderSomehow("MacOSX", true));
  EXPECT_EQ(warned, QStringList({"Error: The file  MacOSX  does not exist."}));
  // A trailing separator on the key still names the viewer folder.
  ResetStartUpState();
  GetStartUpState().myAbsolutePathToFolderContainingChartixSetFromChartixCommandLineArg =
      viewer + "/";
  EXPECT_TRUE(GetAbsolutePathToChartixFolderSomehow({}, false));
}

}  // namespace
