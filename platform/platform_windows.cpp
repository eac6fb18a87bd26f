/*
 * Answers the platform calls from the Win32 API and the C runtime. A new file passes from handle
 * to descriptor to stream, and a failure on the way closes whichever holds it and deletes the
 * file. finishFile then flushes and closes the stream.
 */
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include "platform/platform.h"

namespace platform {

std::int16_t asyncKeyState(std::int32_t virtualKey) {
    return GetAsyncKeyState(virtualKey);
}

std::int64_t monotonicNanos() {
    // The counter frequency is fixed at boot; ask once.
    static const std::int64_t frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<std::int64_t>(f.QuadPart);
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    const std::int64_t ticks = now.QuadPart;
    // Split the conversion so that ticks * 1e9 cannot overflow.
    const std::int64_t seconds = ticks / frequency;
    const std::int64_t rest = ticks % frequency;
    // At 10,000,000 ticks a second, 25,000,000 ticks make 2 seconds and a rest of 5,000,000, so
    // 2,500,000,000 ns.
    return seconds * 1000000000 + rest * 1000000000 / frequency;
}

std::uint32_t executablePath(wchar_t* buffer, std::uint32_t size) {
    return GetModuleFileNameW(nullptr, buffer, size);
}

std::FILE* openForReading(const wchar_t* path) {
    return _wfopen(path, L"rb");
}

bool pathExists(const wchar_t* path) {
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

std::FILE* createNewFile(const wchar_t* path) {
    HANDLE handle =
        CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    // On success the descriptor owns the handle, so CloseHandle belongs to the failure branch
    // alone.
    const int descriptor =
        _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (descriptor == -1) {
        CloseHandle(handle);
        // A leftover empty file would make the next CREATE_NEW at this path fail.
        DeleteFileW(path);
        return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, "wb");
    if (file == nullptr) {
        _close(descriptor);
        DeleteFileW(path);
    }
    return file;
}

bool finishFile(std::FILE* file) {
    const bool flushed = std::fflush(file) == 0 && _commit(_fileno(file)) == 0;
    // fclose stands first so that the file is closed even after a failed flush.
    return std::fclose(file) == 0 && flushed;
}

bool moveWithoutReplacing(const wchar_t* from, const wchar_t* to) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails when `to` exists.
    return MoveFileExW(from, to, MOVEFILE_WRITE_THROUGH) != 0;
}

void removeFile(const wchar_t* path) {
    DeleteFileW(path);
}

}  // namespace platform
