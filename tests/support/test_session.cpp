#include "test_session.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "interpreter/dispatch/macro_files.h"
#include "interpreter/dispatch/statement_commands.h"
#include "interpreter/console/console_state.h"
#include "interpreter/declarations/declaration_state.h"
#include "interpreter/declarations/workspace_roots.h"
#include "interpreter/input/input_state.h"
#include "interpreter/units/unit_system.h"
#include "interpreter/memory/memory_pools.h"
#include "interpreter/messages/print_message.h"
#include "interpreter/platform/console_io.h"
#include "interpreter/session/command_file_state.h"
#include "interpreter/session/loop_state.h"
#include "interpreter/session/scratch_files.h"
#include "interpreter/settings/settings.h"
#include "interpreter/symbols/symbol_table.h"
#include "mechanics/objects/object_trees.h"
#include "mechanics/relations/relation_registry.h"
#include "mechanics/systems/system_objects.h"
#include "symbolic/calculus/calculus_state.h"
#include "symbolic/display/console_transcripts.h"
#include "symbolic/expr/simplifier.h"
#include "symbolic/writer/syntax_writer.h"

void ResetMemoryForTest() {
  // The workspace lists point into the pools, so they are released before the pools are destroyed.
  ReleaseWorkspaceLists();
  DestroyMemoryPools();
  // The object records lived in the persistent arena just freed.
  ResetMechanicsObjects();
  ResetSystemObjects();
  ResetRelationRegistry();
  ResetCalculusState();
  GetDeclarationState() = DeclarationState{};
}

// These come from build-time definitions, not from the working directory.
const char* TestProgramFolder() { return KINETRA_BUILD_DIR; }
const char* TestSourceFolder() { return KINETRA_SOURCE_DIR; }
const char* TestProgramPath() { return KINETRA_PROGRAM; }

void ResetSessionForTest() {
  LoopState& loop = GetLoopState();
  // The open run file is closed before the reset drops its handle.
  if (loop.currentRunFile) std::fclose(loop.currentRunFile);
  loop = LoopState{};
  ResetCommandFileState();
  // The message file is found in the build folder whatever the working directory.
  loop.homeFolder = TestProgramFolder();
  GetMessageState() = MessageState{};
  ScratchState& scratch = GetScratchState();
  // Scratch streams are closed, but their files stay on disk.
  for (unsigned i = 0; i < scratch.count; ++i) {
    if (scratch.entries[i].file) std::fclose(scratch.entries[i].file);
  }
  scratch.count = 0;
  scratch.folder.clear();
  // The output stream survives the reset, so a live ConsoleCapture keeps receiving text.
  std::FILE* output = GetConsoleState().output;
  GetConsoleState() = ConsoleState{};
  GetConsoleState().output = output;
  ResetTranscriptState();
  GetSettings() = Settings{};
  // Fixed digits, line width, spacing and warning pause are set after the defaults, so the output
  // the tests compare does not follow changes to the defaults.
  ResetSettingValues();
  GetSettings().digits = 7;
  GetSettings().lineWidth = 0;
  GetSettings().lineSpacing = 0;
  GetSettings().pauseOnWarning = kPauseOnWarningWait;
  ResetMemoryForTest();
  // The pools are gone: so are the built-in Symbols the table pointed at.
  ResetSymbolTable();
  ResetInputState();
  ResetUnitSystems();
  ForgetMacroFileLookups();
  ResetStatementCommandState();
  GetWriterSessionState().plotHintNotes = 0;
  // SetAutoZee AUTO switches ON at the first long expression of a session.
  GetSimplifierState().warnedLargeExpression = false;
}

ConsoleCapture::ConsoleCapture() : saved_(GetConsoleState().output) {
  stream_ = open_memstream(&buffer_, &size_);
  GetConsoleState().output = stream_;
}

ConsoleCapture::~ConsoleCapture() {
  GetConsoleState().output = saved_;
  std::fclose(stream_);
  std::free(buffer_);
}

std::string ConsoleCapture::Text() {
  // open_memstream updates buffer_ and size_ only on a flush or close, so the flush must come
  // before reading them.
  std::fflush(stream_);
  return std::string(buffer_, size_);
}

// The stream is closed and reopened to empty its buffer, so the console output is pointed at the
// new stream again.
std::string ConsoleCapture::Take() {
  std::string text = Text();
  std::fclose(stream_);
  std::free(buffer_);
  buffer_ = nullptr;
  size_ = 0;
  stream_ = open_memstream(&buffer_, &size_);
  GetConsoleState().output = stream_;
  return text;
}

ConsoleInput::ConsoleInput(const std::string& text) {
  // mkstemp fills in the Xs. Unlinking at once means the file disappears when the descriptor
  // closes, and the seek back to 0 makes reads start at the text's first byte.
  char name[] = "/tmp/kinetra-input-XXXXXX";
  fd_ = mkstemp(name);
  unlink(name);
  if (fd_ >= 0) {
    if (write(fd_, text.data(), text.size()) < 0) fd_ = -1;
    lseek(fd_, 0, SEEK_SET);
  }
  SetStdinDescriptor(fd_);
}

ConsoleInput::~ConsoleInput() {
  SetStdinDescriptor(STDIN_FILENO);
  if (fd_ >= 0) close(fd_);
}

TemporaryWorkingFolder::TemporaryWorkingFolder() : saved_(std::filesystem::current_path().string()) {
  char name[] = "/tmp/kinetra-test-XXXXXX";
  // Without a folder of its own the test stops: it must never work in (and at its end
  // remove) a folder that others share.
  if (!mkdtemp(name)) {
    std::perror("mkdtemp");
    std::abort();
  }
  path_ = name;
  std::filesystem::current_path(path_);
}

TemporaryWorkingFolder::~TemporaryWorkingFolder() {
  // The saved directory is entered before the removal, so the process is not left inside a deleted
  // folder. Removal errors are ignored.
  std::filesystem::current_path(saved_);
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TemporaryWorkingFolder::Write(const std::string& name, const std::string& contents) const {
  const std::filesystem::path file = std::filesystem::path(path_) / name;
  // Parent folders are created, so names such as "sub/a.txt" work.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << contents;
}

std::string TemporaryWorkingFolder::Read(const std::string& name) const {
  // A missing file reads as an empty string.
  std::ifstream in(std::filesystem::path(path_) / name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool TemporaryWorkingFolder::Exists(const std::string& name) const {
  return std::filesystem::exists(std::filesystem::path(path_) / name);
}
