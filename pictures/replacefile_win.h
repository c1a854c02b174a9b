#pragma once

// The Windows file calls of the whole-file writes, without Qt: plain wide-character paths in,
// Windows error codes out, so that the unit compiles and is checked on its own with a Windows
// cross-compiler.

// Moves the finished file `from` over `to` in one step: where a file named `to` is, it stays as
// it was until the new one has replaced it whole, and stays as it was when the move fails.
// Written through, so that the move itself is on the disk when this returns. Returns 0, or the
// GetLastError() code of the failure.
unsigned long replaceFileWin(const wchar_t *from, const wchar_t *to);

// Has the system write the file's data and metadata to the disk (FlushFileBuffers). Returns 0,
// or the GetLastError() code of the failure.
unsigned long flushFileWin(const wchar_t *path);
