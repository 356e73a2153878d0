// SPDX-License-Identifier: MIT
// Clean-up on the signals that end a program: whatever a run must put back
// before it dies (the terminal's settings, a temporary file) is done by the
// handler, and the signal then ends the program as it would have anyway.
#pragma once

namespace common {

/// An action run from the signal handler: it must be async-signal-safe
/// (tcsetattr, unlink, close and the like; no allocation, no stdio).
using SignalCleanup = void (*)();

/// At most this many clean-up actions are registered at one time.
inline constexpr int kMaxSignalCleanups = 4;

/// Registers `cleanup` and, with the first registration, installs the
/// handler for every signal whose default action ends the program and that
/// the program can catch (HUP, INT, QUIT, TERM, USR1, USR2, ALRM, VTALRM,
/// PROF, POLL, XCPU, PIPE when it is not ignored, and the faults that dump
/// core: SEGV, BUS, ABRT, which std::terminate raises, FPE, ILL, TRAP, SYS;
/// the core dump and the exit status stay what they would be). A
/// signal that was ignored when the program started stays ignored. The
/// handler runs every registered action, newest first, then raises the
/// signal again with its default action. Returns false when the table is
/// full. Registering an action twice runs it once.
bool AddSignalCleanup(SignalCleanup cleanup);

/// Unregisters `cleanup`; the handlers stay installed (they do nothing more
/// than re-raise when no action is left).
void RemoveSignalCleanup(SignalCleanup cleanup);

/// From the handler of `signal_number`: puts the signal's default action in
/// force and raises the signal again, so that it does to the program what
/// it would have done without the handler (ends it, or stops it until it is
/// continued, after which this returns). The signal, blocked while its
/// handler runs, is unblocked for that. Async-signal-safe.
void RaiseWithDefaultAction(int signal_number);

/// Blocks the signals the handler catches, so that a clean-up action's data
/// can be changed without the handler seeing it half done; the returned
/// object unblocks them when it goes out of scope.
class SignalBlock {
 public:
  SignalBlock();
  ~SignalBlock();
  SignalBlock(const SignalBlock&) = delete;
  SignalBlock& operator=(const SignalBlock&) = delete;

 private:
  /// The signal mask before the block, as sigset_t bytes.
  alignas(8) unsigned char old_mask_[128];
};

}  // namespace common
