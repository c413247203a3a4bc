/*
 * Forwards SIGTERM, SIGINT and SIGHUP to the Qt event loop. The handler only writes one byte into
 * one end of a Unix socket pair. A QSocketNotifier on the other end wakes the user-interface
 * thread, which drains the bytes and calls the stored callback. The destructor restores the
 * default handlers before closing the sockets.
 */
#include "shell/ui/SignalBridge.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace velmora {

namespace {

// Kept at file scope because a signal handler can reach no object; -1 marks an end that is not
// open, which the destructor checks before closing.
int pipeEnds[2] = {-1, -1};

extern "C" void forwardSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(pipeEnds[0], &byte, 1);
}

} // namespace

SignalBridge::SignalBridge(std::function<void()> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pipeEnds) != 0)
        return;
    notifier_ = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char buffer[16];
        // Up to 16 bytes are drained per wake-up, so several signals arriving before the loop runs
        // give one callback.
        [[maybe_unused]] const ssize_t n = ::read(pipeEnds[1], buffer, sizeof buffer);
        if (onSignal_)
            onSignal_();
    });
    struct sigaction action {};
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
}

SignalBridge::~SignalBridge() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
    delete notifier_;
    notifier_ = nullptr;
    for (int& fd : pipeEnds) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

} // namespace velmora
