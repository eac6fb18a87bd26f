/*
 * Answers the checker's questions about files, folders and the console through Win32 calls, and
 * turns failures into plain results such as nothing, false or Missing. Paths go to the system as
 * wide strings, while text is UTF-8 on the caller's side and is converted only where a wide API
 * needs it. Both output functions share one writer, which picks console or byte output on each
 * call. No state is kept between calls, and handles opened here are closed before returning.
 */
#include <windows.h>

#include <cstring>
#include <vector>

#include "checker/system.h"

namespace checker {
namespace {

std::wstring widened(const std::string& utf8) {
    // The first call only measures. The length is passed explicitly, so no terminating zero is
    // counted or written.
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                        length);
    return wide;
}

std::string narrowed(const wchar_t* wide) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    // With -1 as input length the count includes the terminating zero, so 1 means an empty string
    // and 0 a failed conversion.
    if (length <= 1) {
        return "";
    }
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), length, nullptr, nullptr);
    utf8.pop_back();  // the terminating zero
    return utf8;
}

}  // namespace

std::filesystem::path programFolder() {
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // Cuts the buffer to the characters written; on failure that is 0, which gives an empty path.
    path.resize(length);
    return std::filesystem::path(path).parent_path();
}

std::optional<VersionInfo> versionInfo(const std::filesystem::path& file) {
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &handle);
    if (size == 0) {
        return std::nullopt;
    }
    std::vector<unsigned char> data(size);
    if (!GetFileVersionInfoW(file.c_str(), 0, size, data.data())) {
        return std::nullopt;
    }
    void* block = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), L"\\", &block, &length) || length < sizeof(VS_FIXEDFILEINFO)) {
        return std::nullopt;
    }
    VS_FIXEDFILEINFO fixed;
    std::memcpy(&fixed, block, sizeof fixed);
    VersionInfo info;
    // Each 32-bit half holds two 16-bit numbers, high one first: 0x00010000 and 0x05D30032 give
    // "1.0.1491.50".
    info.fileVersion = std::to_string(HIWORD(fixed.dwFileVersionMS)) + "." +
                       std::to_string(LOWORD(fixed.dwFileVersionMS)) + "." +
                       std::to_string(HIWORD(fixed.dwFileVersionLS)) + "." +
                       std::to_string(LOWORD(fixed.dwFileVersionLS));
    // The strings are filed under a language and code page that the
    // resource lists.
    if (VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", &block, &length) &&
        length >= 4) {
        WORD translation[2];
        std::memcpy(translation, block, sizeof translation);
        std::wstring key = L"\\StringFileInfo\\";
        // Four hex digits for each word, highest first, language before code page: 0x0409 and
        // 0x04B0 become "040904b0".
        for (const WORD part : translation) {
            for (int shift = 12; shift >= 0; shift -= 4) {
                key += L"0123456789abcdef"[(part >> shift) & 0xF];
            }
        }
        key += L"\\OriginalFilename";
        if (VerQueryValueW(data.data(), key.c_str(), &block, &length) && length > 0) {
            info.originalFilename = narrowed(static_cast<const wchar_t*>(block));
        }
    }
    return info;
}

PathKind kindOfPath(const std::filesystem::path& path) {
    // Windows names a device (NUL, CON, COM1, in any folder) by its own path.
    const DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    std::wstring full(length, L'\0');
    if (length == 0 || GetFullPathNameW(path.c_str(), length, full.data(), nullptr) == 0) {
        return PathKind::Missing;
    }
    // The measured length included the terminating zero, which must go before the size is compared
    // with MAX_PATH below.
    full.resize(full.find(L'\0'));
    if (full.rfind(L"\\\\.\\", 0) == 0) {
        return PathKind::Device;
    }
    // Access 0 asks for no right to the contents, which is enough to learn the type. Without the
    // backup flag a folder would not open.
    HANDLE handle =
        CreateFileW(full.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        if (GetFileAttributesW(full.c_str()) != INVALID_FILE_ATTRIBUTES) {
            return PathKind::FolderOrFile;  // held open by another program, but there
        }
        // MAX_PATH is 260 and counts the terminating zero, so 259 characters still give Missing
        // and 260 give TooLong.
        return full.size() >= MAX_PATH ? PathKind::TooLong : PathKind::Missing;
    }
    const DWORD type = GetFileType(handle);
    CloseHandle(handle);
    return type == FILE_TYPE_DISK ? PathKind::FolderOrFile : PathKind::Device;
}

bool folderTakesNewFiles(const std::filesystem::path& folder) {
    // Asking for the right to add a file when opening the folder answers
    // the question without making anything.
    HANDLE handle = CreateFileW(folder.c_str(), FILE_ADD_FILE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(handle);
    return true;
}

namespace {

void writeTo(DWORD handle, const std::string& text) {
    HANDLE out = GetStdHandle(handle);
    DWORD mode = 0;
    DWORD written = 0;
    // This call succeeds only for a console handle, so it tells a console from a pipe or file.
    if (GetConsoleMode(out, &mode)) {
        const std::wstring wide = widened(text);
        WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    } else {
        WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }
}

}  // namespace

void writeOut(const std::string& text) {
    writeTo(STD_OUTPUT_HANDLE, text);
}

void writeError(const std::string& text) {
    writeTo(STD_ERROR_HANDLE, text);
}

bool ownsConsole() {
    DWORD processes[2];
    // The result is the number of attached processes even when it exceeds the array, so 1 means
    // this process is alone.
    return GetConsoleProcessList(processes, 2) == 1;
}

void waitForEnter() {
    writeOut("\nPress Enter to close this window.");
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    wchar_t buffer[16];
    DWORD read = 0;
    ReadConsoleW(in, buffer, 16, &read, nullptr);
}

}  // namespace checker
