// Links the Windows file unit into a program for Windows, as the cross-compile test builds it:
// the unit needs nothing but the Windows API.

#include "pictures/replacefile_win.h"

int wmain(int argc, wchar_t **argv)
{
    if (argc < 3)
        return 2;
    if (replaceFileWin(argv[1], argv[2]) != 0)
        return 1;
    return flushFileWin(argv[2]) == 0 ? 0 : 1;
}
