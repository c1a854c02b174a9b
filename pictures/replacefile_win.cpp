#include "pictures/replacefile_win.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

unsigned long replaceFileWin(const wchar_t *from, const wchar_t *to)
{
    // One rename that replaces the target: unlike deleting it first, a failure at any point
    // leaves the older file in place.
    if (MoveFileExW(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    return GetLastError();
}

unsigned long flushFileWin(const wchar_t *path)
{
    // FlushFileBuffers needs a handle open for writing; the share flags let other readers be.
    const HANDLE file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError();
    const unsigned long error = FlushFileBuffers(file) ? 0 : GetLastError();
    CloseHandle(file);
    return error;
}
