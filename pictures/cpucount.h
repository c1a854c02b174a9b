#pragma once

// Number of cores this process may run on: the CPU affinity mask on Linux (so taskset and
// container CPU sets are honoured), QThread::idealThreadCount() elsewhere. Always at least 1.
int usableCoreCount();
