# Builds the Windows file unit (pictures/replacefile_win.cpp) and a tiny program using it with the
# MinGW cross-compiler, warnings as errors. Nothing runs: there is no Windows here.
#   cmake -DCXX=<x86_64-w64-mingw32-g++> -DROOT=<source root> -DOUT=<folder> -P check-windows-unit.cmake
if(NOT CXX OR NOT EXISTS "${CXX}")
    message(FATAL_ERROR "The MinGW cross-compiler x86_64-w64-mingw32-g++ is missing (scripts/setup-debian.sh test)")
endif()
file(MAKE_DIRECTORY "${OUT}")
execute_process(
    COMMAND "${CXX}" -std=c++17 -Wall -Wextra -Wpedantic -Werror -municode -I "${ROOT}"
            "${ROOT}/pictures/replacefile_win.cpp" "${ROOT}/tests/pictures/replacefile_win_main.cpp"
            -o "${OUT}/replacefile_win.exe"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "The Windows file unit does not build for Windows")
endif()
message(STATUS "Built ${OUT}/replacefile_win.exe")
