#pragma once
// Finding the macro file "<Name>.a" of a name(arguments) statement. Every such statement that
// no other form takes asks for one, so the folders searched are listed once and kept for the
// session: a folder is listed again only when its modification time changes, and everything
// is forgotten when the working directory changes. Names are compared exactly (file names
// are case-sensitive on Linux).
#include <cstdio>
#include <string>

// The macro file opened for reading, or null when no program folder holds it.
std::FILE* OpenMacroFile(const std::string& fileName);
// Forgets every folder listing (tests; a change of working directory does it by itself).
void ForgetMacroFileLookups();
// How many folder listings were read since the last ForgetMacroFileLookups (tests).
unsigned CountMacroFolderListings();
