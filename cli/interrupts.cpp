#include "cli/interrupts.h"

#include <atomic>
#include <csignal>

#include <signal.h>

namespace {

std::atomic<int> requestedSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch a lock-free atomic");

extern "C" void noteSignal(int signal)
{
    int none = 0;
    requestedSignal.compare_exchange_strong(none, signal);
}

} // namespace

void interrupts::install()
{
    struct sigaction action = {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int interrupts::requested()
{
    return requestedSignal.load();
}
