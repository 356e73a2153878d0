#include "names/terminal.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "common/run_error.h"

namespace names {
namespace {

// The signals that end a program and so must find the terminal restored.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kSignalCount = sizeof kEndingSignals / sizeof kEndingSignals[0];

// What the signal handler needs; set before the handler is installed.
int g_terminal_fd = -1;
termios g_saved_settings;
struct sigaction g_old_actions[kSignalCount];
bool g_installed[kSignalCount];

// Puts the settings back, then lets the signal end the program as it
// would have without the handler (SA_RESETHAND put the default back).
void RestoreAndReraise(int signal_number) {
  ::tcsetattr(g_terminal_fd, TCSANOW, &g_saved_settings);
  ::raise(signal_number);
}

void InstallHandlers() {
  for (int i = 0; i < kSignalCount; ++i) {
    struct sigaction current;
    g_installed[i] = false;
    if (::sigaction(kEndingSignals[i], nullptr, &current) != 0) continue;
    // A signal the caller chose to ignore stays ignored.
    if (current.sa_handler == SIG_IGN) continue;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = RestoreAndReraise;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    if (::sigaction(kEndingSignals[i], &action, &g_old_actions[i]) == 0) g_installed[i] = true;
  }
}

void RemoveHandlers() {
  for (int i = 0; i < kSignalCount; ++i)
    if (g_installed[i]) ::sigaction(kEndingSignals[i], &g_old_actions[i], nullptr);
}

// The number of continuation bytes that follow a UTF-8 lead byte.
int ContinuationBytes(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 1;
  if (lead >= 0xE0 && lead <= 0xEF) return 2;
  if (lead >= 0xF0 && lead <= 0xF4) return 3;
  return 0;
}

}  // namespace

TerminalKeyboard::TerminalKeyboard(int fd, bool utf8, bool clears_screen)
    : fd_(fd), utf8_(utf8), clears_screen_(clears_screen) {
  if (::tcgetattr(fd_, &g_saved_settings) != 0)
    common::ThrowRunError("Einstellen", "Terminal", errno);
  g_terminal_fd = fd_;
  InstallHandlers();
}

TerminalKeyboard::~TerminalKeyboard() {
  Leave();
  RemoveHandlers();
}

void TerminalKeyboard::Enter(const termios& mode) {
  if (::tcsetattr(fd_, TCSANOW, &mode) != 0) common::ThrowRunError("Einstellen", "Terminal", errno);
}

void TerminalKeyboard::Leave() { ::tcsetattr(fd_, TCSANOW, &g_saved_settings); }

void TerminalKeyboard::ClearScreen(common::Writer& screen) {
  if (clears_screen_) screen.Write(kClearScreenSequence);
}

unsigned char TerminalKeyboard::NextByte() {
  if (has_pending_) {
    has_pending_ = false;
    return pending_;
  }
  for (;;) {
    unsigned char c;
    ssize_t n = ::read(fd_, &c, 1);
    if (n == 1) return c;
    if (n < 0 && errno == EINTR) continue;
    int error = n < 0 ? errno : 0;
    Leave();
    common::ThrowRunError("Lesen", n < 0 ? "Tastatur" : "Tastatur (Eingabe zu Ende)", error);
  }
}

bool TerminalKeyboard::MoreBytesSoon() {
  if (has_pending_) return true;
  pollfd p = {fd_, POLLIN, 0};
  return ::poll(&p, 1, 50) == 1 && (p.revents & POLLIN) != 0;
}

std::string TerminalKeyboard::ReadKey() {
  termios mode = g_saved_settings;
  mode.c_lflag &= ~(ICANON | ECHO | ECHONL);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  Enter(mode);
  std::string key(1, static_cast<char>(NextByte()));
  auto lead = static_cast<unsigned char>(key[0]);
  if (lead == 0x1B && MoreBytesSoon()) {
    // A function or cursor key: ESC [ or ESC O, then up to a final byte.
    unsigned char next = NextByte();
    if (next == '[' || next == 'O') {
      key.push_back(static_cast<char>(next));
      for (int i = 0; i < 16 && MoreBytesSoon(); ++i) {
        unsigned char c = NextByte();
        key.push_back(static_cast<char>(c));
        if (next == 'O' || (c >= 0x40 && c <= 0x7E)) break;
      }
    } else {
      pending_ = next;
      has_pending_ = true;
    }
  } else if (utf8_) {
    for (int i = ContinuationBytes(lead); i > 0; --i) {
      unsigned char c = NextByte();
      if ((c & 0xC0) != 0x80) {
        pending_ = c;
        has_pending_ = true;
        break;
      }
      key.push_back(static_cast<char>(c));
    }
  }
  Leave();
  return key;
}

std::string TerminalKeyboard::ReadLine(common::Writer& /*screen*/, size_t keep) {
  // The terminal echoes what is typed and the Enter; its erase and kill
  // keys edit the line.
  termios mode = g_saved_settings;
  mode.c_lflag |= ICANON | ECHO | ECHOE | ECHOK;
  mode.c_iflag |= ICRNL;
  Enter(mode);
  std::string line;
  for (;;) {
    unsigned char c = NextByte();
    if (c == '\n') break;
    if (line.size() < keep) line.push_back(static_cast<char>(c));
  }
  Leave();
  return line;
}

}  // namespace names
