/*
 * Wraps the Win32 calls that make, fill, list and delete folder trees, and runs a child process
 * while collecting what it prints. The tree functions join names to folders by plain
 * concatenation, so they depend on the trailing backslash that makeTemporaryFolder puts on its
 * result. The name pattern it gives a folder is what inTemporaryFolderWeMade looks for, so a
 * caller can ask that before handing a path to removeTree, which makes no such check itself.
 * Failed calls show up, if at all, in return values, not as exceptions.
 */
#include "testhost/windows_files.h"

#include <windows.h>

#include <cstdio>
#include <vector>

namespace testhost {

namespace {

// What a folder's name begins and ends with when makeTemporaryFolder made it.
constexpr wchar_t kPrefix[] = L"fc";
constexpr wchar_t kEnding[] = L".tmp.d";

// The system's temporary folder, with a trailing backslash, in its long form.
std::wstring temporaryRoot() {
    std::wstring temp(GetTempPathW(0, nullptr), L'\0');
    const DWORD length = GetTempPathW(static_cast<DWORD>(temp.size()), temp.data());
    // Success returns the length without the terminating zero, so it is below the buffer size that
    // the first call gave. An equal or larger value means the path did not fit.
    if (length == 0 || length >= temp.size()) {
        return {};
    }
    temp.resize(length);
    return temp;
}

// Expands 8.3 names such as LONGNA~1. The lookup needs the path to exist; when it fails, the path
// comes back unchanged.
std::wstring longForm(const std::wstring& path) {
    const DWORD length = GetLongPathNameW(path.c_str(), nullptr, 0);
    if (length == 0) {
        return path;
    }
    std::wstring full(length, L'\0');
    const DWORD written = GetLongPathNameW(path.c_str(), full.data(), length);
    if (written == 0 || written >= length) {
        return path;
    }
    full.resize(written);
    return full;
}

}  // namespace

std::wstring makeTemporaryFolder() {
    const std::wstring temp = temporaryRoot();
    // GetTempFileNameW accepts a folder of at most MAX_PATH - 14 = 246 characters.
    if (temp.empty() || temp.size() > MAX_PATH - 14) {
        return {};
    }
    // Each file reserves a name; the folder beside it takes the name over.
    // One left behind by a run cut short makes the next name be tried.
    std::vector<std::wstring> reserved;
    std::wstring folder;
    for (int attempt = 0; attempt < 16 && folder.empty(); ++attempt) {
        wchar_t unique[MAX_PATH + 1] = {};
        // With 0 as the number, the call picks an unused name and creates an empty file under it.
        if (GetTempFileNameW(temp.c_str(), kPrefix, 0, unique) == 0) {
            break;
        }
        reserved.emplace_back(unique);
        // Fails when the folder already exists, so a folder returned from here is new and empty.
        if (CreateDirectoryW((reserved.back() + L".d").c_str(), nullptr)) {
            folder = reserved.back() + L".d\\";
        }
    }
    // Deleted only after the loop: removed earlier, a name whose folder is taken could be offered
    // again.
    for (const std::wstring& file : reserved) {
        DeleteFileW(file.c_str());
    }
    return folder;
}

bool inTemporaryFolderWeMade(const std::wstring& folder) {
    // Both sides are expanded, since either may hold short names and would then differ in text for
    // the same folder.
    const std::wstring temp = longForm(temporaryRoot());
    const std::wstring path = longForm(folder);
    // The length test comes first because the comparison reads temp.size() characters of the path.
    // It also asks for at least one character of name besides the closing backslash.
    if (temp.empty() || path.size() <= temp.size() + 1 || path.back() != L'\\' ||
        CompareStringOrdinal(path.c_str(), static_cast<int>(temp.size()), temp.c_str(),
                             static_cast<int>(temp.size()), TRUE) != CSTR_EQUAL) {
        return false;
    }
    const std::wstring name = path.substr(temp.size(), path.size() - temp.size() - 1);
    const std::wstring prefix = kPrefix;
    const std::wstring ending = kEnding;
    const auto same = [](const wchar_t* a, const wchar_t* b, std::size_t length) {
        return CompareStringOrdinal(a, static_cast<int>(length), b, static_cast<int>(length),
                                    TRUE) == CSTR_EQUAL;
    };
    // A backslash inside the name would mean a deeper folder. More than 2 + 6 characters leaves at
    // least one between prefix and ending, so the two cannot overlap.
    return name.find(L'\\') == std::wstring::npos && name.size() > prefix.size() + ending.size() &&
           same(name.c_str(), prefix.c_str(), prefix.size()) &&
           same(name.c_str() + name.size() - ending.size(), ending.c_str(), ending.size());
}

void removeTree(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            // Following these would recurse into the same folder or climb to its parent. In a
            // do-while, continue still runs FindNextFileW.
            if (name == L"." || name == L"..") {
                continue;
            }
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                removeTree(folder + name + L"\\");
            } else {
                // DeleteFileW refuses read-only files, so the attribute is cleared first.
                SetFileAttributesW((folder + name).c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW((folder + name).c_str());
            }
        } while (FindNextFileW(search, &found));
        // An open search handle keeps the folder in use, so it is closed before RemoveDirectoryW,
        // which also needs the folder to be empty.
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

namespace {

void addContents(const std::wstring& top, const std::wstring& relative,
                 std::map<std::wstring, std::string>& contents) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((top + relative + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") {
            continue;
        }
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            contents[relative + name] = "<folder>";
            addContents(top, relative + name + L"\\", contents);
        } else {
            contents[relative + name] = readFileBytes(top + relative + name);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

}  // namespace

std::map<std::wstring, std::string> treeContents(const std::wstring& folder) {
    std::map<std::wstring, std::string> contents;
    addContents(folder, L"", contents);
    return contents;
}

std::string readFileBytes(const std::wstring& path) {
    std::string bytes;
    std::FILE* file = _wfopen(path.c_str(), L"rb");
    // A file that cannot be opened gives the same empty result as an empty file.
    if (file == nullptr) {
        return bytes;
    }
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.append(buffer, got);
    }
    std::fclose(file);
    return bytes;
}

bool writeFileBytes(const std::wstring& path, const std::string& bytes) {
    // Starting at 3 skips the root of a drive path: C:\a\b.txt first matches at 4 and creates
    // C:\a. Failures are ignored, as the folder may exist already; opening the file decides.
    for (std::size_t separator = path.find(L'\\', 3); separator != std::wstring::npos;
         separator = path.find(L'\\', separator + 1)) {
        CreateDirectoryW(path.substr(0, separator).c_str(), nullptr);
    }
    std::FILE* file = _wfopen(path.c_str(), L"wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose runs first so that the file is closed even after a short write, and because buffered
    // bytes may fail only when flushed.
    return std::fclose(file) == 0 && written;
}

ProgramRun runProgram(const std::wstring& commandLine, const std::wstring& folder,
                      const std::wstring& errorsFile) {
    ProgramRun run;
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
        return run;
    }
    // Only the write end is meant for the child, so the read end is taken out of inheritance.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    HANDLE nothing = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                 OPEN_EXISTING, 0, nullptr);
    HANDLE errors = errorsFile.empty()
                        ? writeEnd
                        : CreateFileW(errorsFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nothing;
    startup.hStdOutput = writeEnd;
    startup.hStdError = errors;
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write to its command line, so it gets a copy of its own.
    std::wstring command = commandLine;
    const BOOL started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        folder.c_str(), &startup, &process);
    // While this process held a write end, the read loop below would never see the end of the
    // pipe.
    CloseHandle(writeEnd);
    CloseHandle(nothing);
    // Without an errors file, `errors` is the write end just closed.
    if (!errorsFile.empty()) {
        CloseHandle(errors);
    }
    if (started) {
        char buffer[4096];
        DWORD got = 0;
        // Drained before the wait: a child that fills the pipe blocks until someone reads, and
        // would never exit.
        while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0) {
            run.output.append(buffer, got);
        }
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD exitCode = 0;
        GetExitCodeProcess(process.hProcess, &exitCode);
        run.exitCode = static_cast<int>(exitCode);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    CloseHandle(readEnd);
    if (!errorsFile.empty()) {
        run.errors = readFileBytes(errorsFile);
        DeleteFileW(errorsFile.c_str());
    }
    return run;
}

std::string utf8(const std::wstring& text) {
    // The explicit length leaves out the terminating zero, so the result has exactly the converted
    // bytes; empty text gives 0 and an empty string.
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length,
                        nullptr, nullptr);
    return out;
}

std::wstring fromUtf8(const std::string& text) {
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length);
    return out;
}

}  // namespace testhost
