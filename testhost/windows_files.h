// Windows only: folders and files for the programs that test the shipped
// binaries in real game folders, and running a program with its output.
// Paths are wide throughout, so that a folder named in any script works.
#pragma once

#include <map>
#include <string>

namespace testhost {

// A new empty folder in the temporary folder, with a trailing backslash;
// empty when none can be made there.
std::wstring makeTemporaryFolder();

// Whether `folder` (with its trailing backslash) is one that
// makeTemporaryFolder made.
bool inTemporaryFolderWeMade(const std::wstring& folder);

// Everything below `folder` (which ends in a backslash), then the folder.
void removeTree(const std::wstring& folder);

// Every file and folder below `folder`, relative to it, with each file's
// bytes ("<folder>" for a folder): what a check compares before and after.
std::map<std::wstring, std::string> treeContents(const std::wstring& folder);

std::string readFileBytes(const std::wstring& path);
// Creates the folders on the way as needed.
bool writeFileBytes(const std::wstring& path, const std::string& bytes);

struct ProgramRun {
    int exitCode = -1;   // -1: it did not start
    std::string output;  // standard output and standard error, as written
    std::string errors;  // standard error, when it was kept apart
};
// Runs a command line in `folder` with nothing on standard input and waits
// for it to end. Given `errorsFile`, standard error goes there instead, and
// the file is read and deleted.
ProgramRun runProgram(const std::wstring& commandLine, const std::wstring& folder,
                      const std::wstring& errorsFile = L"");

std::string utf8(const std::wstring& text);
std::wstring fromUtf8(const std::string& text);

}  // namespace testhost
