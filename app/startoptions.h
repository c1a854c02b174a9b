#pragma once

// What the window's executable settles before its window exists: --help and --version, and a
// start where no display can be reached, which Qt would end with an abort. Returns true when the
// program must end at once with `status`.
bool handleStartOptions(int argc, char **argv, int &status);
