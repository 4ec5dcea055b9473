#include "session/endsignals.h"

#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <csignal>

namespace tallimo {

namespace {

constexpr std::array kEndSignals{SIGTERM, SIGHUP, SIGINT};

// The write end of the self-pipe; the handler does nothing else than write
// the signal's number into it, which is safe in a signal handler.
int g_writeEnd = -1;

extern "C" void OnEndSignal(int number) {
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t n = ::write(g_writeEnd, &byte, 1);
    errno = saved;
}

}  // namespace

EndSignals::EndSignals(QObject* parent) : QObject(parent) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0) return;
    g_writeEnd = ends[0];
    notifier_ = new QSocketNotifier(ends[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &EndSignals::drain);
    struct sigaction action = {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : kEndSignals) ::sigaction(number, &action, nullptr);
}

EndSignals::~EndSignals() {
    if (!notifier_) return;
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int number : kEndSignals) ::sigaction(number, &action, nullptr);
    const int readEnd = int(notifier_->socket());
    delete notifier_;
    ::close(readEnd);
    ::close(g_writeEnd);
    g_writeEnd = -1;
}

void EndSignals::drain() {
    unsigned char byte = 0;
    int last = 0;
    while (::read(int(notifier_->socket()), &byte, 1) == 1) last = byte;
    if (last != 0) Q_EMIT endRequested(last);
}

}  // namespace tallimo
