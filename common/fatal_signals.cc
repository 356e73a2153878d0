// SPDX-License-Identifier: MIT
#include "common/fatal_signals.h"

#include <signal.h>

#include <atomic>
#include <cstring>

namespace common {
namespace {

// The signals that end the program, asynchronous ones and those of a fault
// in the program itself, which dump core (SIGABRT also ends a call of
// std::terminate).
constexpr int kCaught[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                           SIGPROF, SIGPOLL, SIGXCPU, SIGPIPE, SIGSEGV, SIGBUS,  SIGABRT, SIGFPE,
                           SIGILL,  SIGTRAP, SIGSYS};

// The registered actions; a slot is empty when null. Written with the
// caught signals blocked, read by the handler.
std::atomic<SignalCleanup> g_cleanups[kMaxSignalCleanups];
bool g_installed = false;

sigset_t CaughtSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : kCaught) sigaddset(&set, s);
  return set;
}

void RunCleanupsAndReraise(int signal_number) {
  for (int i = kMaxSignalCleanups - 1; i >= 0; --i) {
    SignalCleanup cleanup = g_cleanups[i].load(std::memory_order_relaxed);
    if (cleanup != nullptr) cleanup();
  }
  RaiseWithDefaultAction(signal_number);
}

void InstallHandlers() {
  g_installed = true;
  sigset_t all = CaughtSet();
  for (int s : kCaught) {
    struct sigaction current;
    if (::sigaction(s, nullptr, &current) != 0) continue;
    if (current.sa_handler == SIG_IGN) continue;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = RunCleanupsAndReraise;
    // Another ending signal waits until the clean-up is done.
    action.sa_mask = all;
    action.sa_flags = SA_RESETHAND;
    ::sigaction(s, &action, nullptr);
  }
}

}  // namespace

void RaiseWithDefaultAction(int signal_number) {
  struct sigaction default_action;
  std::memset(&default_action, 0, sizeof default_action);
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  ::sigaction(signal_number, &default_action, nullptr);
  // The signal is blocked while its handler runs, so it is delivered once
  // it is unblocked.
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  ::raise(signal_number);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
}

bool AddSignalCleanup(SignalCleanup cleanup) {
  SignalBlock block;
  if (!g_installed) InstallHandlers();
  for (auto& slot : g_cleanups)
    if (slot.load() == cleanup) return true;
  for (auto& slot : g_cleanups) {
    if (slot.load() == nullptr) {
      slot.store(cleanup);
      return true;
    }
  }
  return false;
}

void RemoveSignalCleanup(SignalCleanup cleanup) {
  SignalBlock block;
  for (auto& slot : g_cleanups)
    if (slot.load() == cleanup) slot.store(nullptr);
}

SignalBlock::SignalBlock() {
  static_assert(sizeof(sigset_t) <= sizeof old_mask_);
  sigset_t all = CaughtSet();
  sigset_t old;
  ::sigprocmask(SIG_BLOCK, &all, &old);
  std::memcpy(old_mask_, &old, sizeof old);
}

SignalBlock::~SignalBlock() {
  sigset_t old;
  std::memcpy(&old, old_mask_, sizeof old);
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace common
