/*
 * The handler notes the first SIGINT or SIGTERM in one atomic, which requested() reads from normal
 * code.
 */
#include "cli/interrupts.h"

#include <atomic>
#include <csignal>

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<int> requestedSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch a lock-free atomic");

extern "C" void noteSignal(int signal)
{
    int none = 0;
    // Succeeds only while the value is 0, so a SIGTERM after a SIGINT does not replace it.
    requestedSignal.compare_exchange_strong(none, signal);
}

} // namespace

void interrupts::install()
{
    struct sigaction action = {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted reads and writes are restarted where the system allows it, instead of failing
    // with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

bool interrupts::standardOutputClosed()
{
    struct stat info = {};
    if (fstat(STDOUT_FILENO, &info) != 0 || !(S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)))
        return false;
    // A pipe or socket whose reader has gone polls as an error (or a hang-up) at once.
    struct pollfd out = {STDOUT_FILENO, POLLOUT, 0};
    // The zero timeout never waits; a full pipe with a living reader reports no error.
    return poll(&out, 1, 0) == 1 && (out.revents & (POLLERR | POLLHUP)) != 0;
}

int interrupts::requested()
{
    return requestedSignal.load();
}
