/*
 * Opens the first file with the given name in the program folders, keeping one listing per
 * searched folder so that repeated lookups need no new directory reads. OpenMacroFile clears the
 * listings when the working directory changes. It then walks SearchFolders in order and asks
 * GetListing for each folder, which lists it on first use and again after its modification time
 * changes. A name found in a listing is skipped when it is a folder or cannot be opened.
 */
#include "interpreter/dispatch/macro_files.h"

#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <vector>

#include "interpreter/console/program_files.h"
#include "interpreter/console/working_directory.h"
#include "interpreter/platform/files.h"
#include "interpreter/session/paths.h"

namespace {

namespace fs = std::filesystem;

struct FolderListing {
  // False when the folder was not a directory at its last listing.
  bool exists = false;
  fs::file_time_type modified{};
  std::set<std::string> names;
};

struct MacroFileIndex {
  std::string workingDirectory;
  std::map<std::string, FolderListing> folders;
  // Counts ReadListing calls since the index was last reset; a change of working directory clears
  // the folders but keeps this count.
  unsigned listingsRead = 0;
};
MacroFileIndex gIndex;

void ReadListing(const std::string& folder, FolderListing& listing) {
  ++gIndex.listingsRead;
  // The listing is emptied first, so a failed read leaves it marked absent and with no names.
  listing = FolderListing{};
  std::error_code error;
  if (!fs::is_directory(folder, error)) return;
  listing.exists = true;
  listing.modified = fs::last_write_time(folder, error);
  // An iteration error ends the listing early and keeps the names read before it.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    listing.names.insert(it->path().filename().string());
  }
}

// The listing of a folder, read on first use and again when the folder has changed since.
const FolderListing& GetListing(const std::string& folder) {
  auto [at, inserted] = gIndex.folders.try_emplace(folder);
  FolderListing& listing = at->second;
  if (inserted) {
    ReadListing(folder, listing);
  } else if (listing.exists) {
    std::error_code error;
    const fs::file_time_type modified = fs::last_write_time(folder, error);
    if (error || modified != listing.modified) ReadListing(folder, listing);
  }
  return listing;
}

// The folders in the order the program files are searched: KtToolbox/KtProgramFiles of every
// program folder, then KtToolbox of each, then the program folders themselves.
std::vector<std::string> SearchFolders() {
  const std::vector<std::string> base = GetProgramFolders();
  std::vector<std::string> out;
  out.reserve(base.size() * 3);
  const std::string programFiles = JoinPath(kToolboxFolder, {}, kProgramFilesFolder);
  // For the folder "." the paths stay relative instead of being joined to it; each group covers
  // every program folder before the next group starts.
  for (const std::string& folder : base) out.push_back(folder == "." ? programFiles : JoinPath(folder, {}, programFiles));
  for (const std::string& folder : base) out.push_back(folder == "." ? kToolboxFolder : JoinPath(folder, {}, kToolboxFolder));
  for (const std::string& folder : base) out.push_back(folder);
  return out;
}

}  // namespace

std::FILE* OpenMacroFile(const std::string& fileName) {
  const char* cwd = GetWorkingDirectory(false);
  const std::string current = cwd ? cwd : "";
  // A null working directory counts as the empty string.
  if (current != gIndex.workingDirectory) {
    gIndex.folders.clear();
    gIndex.workingDirectory = current;
  }
  for (const std::string& folder : SearchFolders()) {
    const FolderListing& listing = GetListing(folder);
    if (!listing.exists || listing.names.count(fileName) == 0) continue;
    // Files in the folder "." are opened by their bare name.
    const std::string path = folder == "." ? fileName : JoinPath(folder, {}, fileName);
    // A folder of the name opens for reading too, but holds no commands.
    if (IsFolder(path.c_str())) continue;
    // A file that fails to open passes the search on to the next folder.
    if (std::FILE* file = std::fopen(path.c_str(), "r")) return file;
  }
  return nullptr;
}

void ForgetMacroFileLookups() {
  // Also zeroes the listing count, so the next lookup reads every folder afresh.
  gIndex = MacroFileIndex{};
}

unsigned CountMacroFolderListings() { return gIndex.listingsRead; }
