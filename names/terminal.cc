// SPDX-License-Identifier: MIT
#include "names/terminal.h"

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "common/fatal_signals.h"
#include "common/run_error.h"
#include "common/utf8.h"

namespace names {
namespace {

// What the signal handlers need; set before they are installed. The mode
// in force while a read waits is `g_mode`, valid while `g_mode_active`.
int g_terminal_fd = -1;
termios g_saved_settings;
termios g_mode;
volatile sig_atomic_t g_mode_active = 0;
// Set when the program was continued while a read waited; the read then
// shows its question again.
volatile sig_atomic_t g_continued = 0;

// The job-control signals, handled here, and their actions before.
constexpr int kJobSignals[] = {SIGTSTP, SIGCONT};
struct sigaction g_old_job_actions[2];
bool g_job_installed[2];

// On every signal that ends the program: the settings found at the start.
void RestoreSettings() { ::tcsetattr(g_terminal_fd, TCSANOW, &g_saved_settings); }

// The mode of the read that waits, again (after the program was stopped,
// the shell has put its own settings in force).
void ResumeMode() {
  if (!g_mode_active) return;
  ::tcsetattr(g_terminal_fd, TCSANOW, &g_mode);
  g_continued = 1;
}

void InstallJobHandler(int signal_number, void (*handler)(int));

// Ctrl-Z: the terminal goes back to the user's settings, then the program
// stops as it would have without the handler; once it is continued, the
// handler is put back and the read's mode set again.
void StopWithSettingsBack(int signal_number) {
  int saved_errno = errno;
  if (g_mode_active) RestoreSettings();
  // The program stops in here until SIGCONT.
  common::RaiseWithDefaultAction(signal_number);
  InstallJobHandler(signal_number, StopWithSettingsBack);
  ResumeMode();
  errno = saved_errno;
}

void ContinueInMode(int) {
  int saved_errno = errno;
  ResumeMode();
  errno = saved_errno;
}

void InstallJobHandler(int signal_number, void (*handler)(int)) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(signal_number, &action, nullptr);
}

void InstallJobHandlers() {
  for (int i = 0; i < 2; ++i) {
    g_job_installed[i] = false;
    if (::sigaction(kJobSignals[i], nullptr, &g_old_job_actions[i]) != 0) continue;
    // Ctrl-Z stays ignored where the caller ignores it (no job control).
    if (g_old_job_actions[i].sa_handler == SIG_IGN) continue;
    InstallJobHandler(kJobSignals[i], kJobSignals[i] == SIGTSTP ? StopWithSettingsBack : ContinueInMode);
    g_job_installed[i] = true;
  }
}

void RemoveJobHandlers() {
  for (int i = 0; i < 2; ++i)
    if (g_job_installed[i]) ::sigaction(kJobSignals[i], &g_old_job_actions[i], nullptr);
}

}  // namespace

TerminalKeyboard::TerminalKeyboard(int fd, bool utf8, bool clears_screen)
    : fd_(fd), utf8_(utf8), clears_screen_(clears_screen) {
  if (::tcgetattr(fd_, &g_saved_settings) != 0)
    common::ThrowRunError("Einstellen", "Terminal", errno);
  g_terminal_fd = fd_;
  common::AddSignalCleanup(RestoreSettings);
  InstallJobHandlers();
}

TerminalKeyboard::~TerminalKeyboard() {
  Leave();
  RemoveJobHandlers();
  common::RemoveSignalCleanup(RestoreSettings);
}

void TerminalKeyboard::Enter(const termios& mode) {
  // The handlers see either no mode or the whole new one.
  g_mode_active = 0;
  g_continued = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  g_mode = mode;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  g_mode_active = 1;
  if (::tcsetattr(fd_, TCSANOW, &mode) != 0) common::ThrowRunError("Einstellen", "Terminal", errno);
}

void TerminalKeyboard::Leave() {
  g_mode_active = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  ::tcsetattr(fd_, TCSANOW, &g_saved_settings);
}

void TerminalKeyboard::ClearScreen(common::Writer& screen) {
  if (clears_screen_) screen.Write(kClearScreenSequence);
}

void TerminalKeyboard::Ask(common::Writer& screen, std::string_view question) {
  screen.Write(question);
  question_.assign(question);
  question_screen_ = &screen;
}

unsigned char TerminalKeyboard::NextByte() {
  if (has_pending_) {
    has_pending_ = false;
    return pending_;
  }
  for (;;) {
    WaitForInput();
    unsigned char c;
    ssize_t n = ::read(fd_, &c, 1);
    if (n == 1) return c;
    if (n < 0 && errno == EINTR) continue;
    int error = n < 0 ? errno : 0;
    Leave();
    common::ThrowRunError("Lesen", n < 0 ? "Tastatur" : "Tastatur (Eingabe zu Ende)", error);
  }
}

void TerminalKeyboard::WaitForInput() {
  // The job-control signals are blocked but while ppoll waits, so that a
  // continue is either seen before the wait or ends it, which ppoll does
  // at every signal, SA_RESTART or not.
  sigset_t job_signals;
  sigemptyset(&job_signals);
  for (int signal_number : kJobSignals) sigaddset(&job_signals, signal_number);
  for (;;) {
    sigset_t before;
    ::sigprocmask(SIG_BLOCK, &job_signals, &before);
    const bool continued = g_continued != 0;
    g_continued = 0;
    pollfd p = {fd_, POLLIN, 0};
    const int ready = continued ? 0 : ::ppoll(&p, 1, nullptr, &before);
    const int error = errno;
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    if (continued) {
      if (question_screen_ != nullptr) {
        // What was typed before stays in the terminal's line buffer.
        question_screen_->EndLine();
        question_screen_->Write(question_);
        question_screen_->Flush();
      }
      continue;
    }
    if (ready >= 0 || error != EINTR) return;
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
    for (int i = common::Utf8LeadOf(lead).length - 1; i > 0; --i) {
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
