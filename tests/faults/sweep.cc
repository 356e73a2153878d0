// SPDX-License-Identifier: MIT
#include "tests/faults/sweep.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>

namespace faults {
namespace {

// The search resumes behind the inserted text, so a `to` that contains `from` is not replaced
// again. `from` must not be empty, or the loop would not end.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

/// The bytes of `s` as text a test log can show: printable ASCII as it is,
/// everything else as \xNN.
std::string Printable(const std::string& s) {
  std::string out;
  static const char kHex[] = "0123456789abcdef";
  // Unsigned, so that bytes above 127 give valid indices into kHex: 0xE4 splits into 14 and 4 and
  // becomes \xe4. A backslash is written as \x5c, which keeps it distinct from the escapes.
  for (unsigned char c : s) {
    if (c >= 32 && c < 127 && c != '\\') {
      out.push_back(static_cast<char>(c));
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += "\\x";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

// Cuts before escaping: `n` counts raw bytes, and the text shown can be longer.
std::string Tail(const std::string& s, size_t n) {
  return s.size() <= n ? Printable(s) : "..." + Printable(s.substr(s.size() - n));
}

// Takes regular files only; a subfolder, or an entry that stat cannot reach, is left out of the
// result.
Files ReadFolder(const std::string& dir) {
  Files files;
  for (const std::string& name : e2e::ListDir(dir)) {
    struct stat st;
    std::string path = dir;
    path.append("/").append(name);
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) files[name] = e2e::ReadFile(path);
  }
  return files;
}

}  // namespace

// The errno is left out for "short", which is no error. nth is not part of the name, so all runs
// of one sweep share it.
std::string Fault::Name() const {
  std::string name = func + "_" + mode;
  if (mode != "short") name += "_" + error;
  return name + "_" + fds;
}

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.Name(); }

// The fault travels to the preloaded library in environment variables, and the library's count
// file brings back how many calls it saw and whether it struck.
Outcome RunUnder(const Scenario& scenario, const Fault& fault) {
  e2e::TempDir dir;
  e2e::TempDir side;  // the count file stays out of the program's folder
  for (const auto& [name, content] : scenario.fixture) e2e::WriteFile(dir / name, content);
  e2e::RunOptions options;
  options.cwd = dir.path();
  options.input = scenario.input;
  options.timeout_seconds = scenario.timeout_seconds;
  for (const auto& [k, v] : scenario.env) options.env[k] = Replace(v, "{dir}", dir.path());
  // Set after the scenario's own variables, so these win over entries of the same name.
  options.env["LD_PRELOAD"] = FAULT_INJECT_LIB;
  options.env["FAULT_FUNC"] = fault.func;
  options.env["FAULT_MODE"] = fault.mode;
  options.env["FAULT_ERRNO"] = fault.error;
  options.env["FAULT_FDS"] = fault.fds;
  options.env["FAULT_NTH"] = std::to_string(fault.nth);
  options.env["FAULT_COUNT_FILE"] = side / "count";
  // The sanitizer runtime would refuse a library loaded in front of it.
  const char* asan = std::getenv("ASAN_OPTIONS");
  // Options already in force are kept in front, joined by a colon: "a=1" becomes
  // "a=1:verify_asan_link_order=0".
  options.env["ASAN_OPTIONS"] =
      std::string(asan != nullptr && *asan != '\0' ? std::string(asan) + ":" : "") +
      "verify_asan_link_order=0";

  Outcome outcome;
  outcome.result = e2e::Run(scenario.program, scenario.args, options);
  outcome.files = ReadFolder(dir.path());
  // Without a count file, calls stays 0 and fired stays false.
  if (e2e::Exists(side / "count")) {
    std::istringstream count(e2e::ReadFile(side / "count"));
    count >> outcome.calls;
    std::string word;
    // A count file of "12 fired write 5 out.txt" gives calls 12 and fired_what "5 out.txt"; the
    // kind is read and dropped. With "12" alone, fired stays false.
    if (count >> word && word == "fired" && count >> word) {  // then the call's kind
      outcome.fired = true;
      // The rest of the line is taken whole, so a file name with spaces survives.
      std::getline(count >> std::ws, outcome.fired_what);
      // The folder's name changes from run to run; the file name is what counts.
      outcome.fired_what = Replace(outcome.fired_what, dir.path() + "/", "");
    }
  }
  return outcome;
}

long Sweep(const Scenario& scenario, Fault fault,
           const std::function<void(const Fault&, const Outcome&)>& check, long max_runs) {
  // The counting run is checked like the others, and its number of calls decides which k are
  // tried.
  fault.nth = 0;
  Outcome counting = RunUnder(scenario, fault);
  check(fault, counting);
  long calls = counting.calls;
  // The set drops duplicates and yields k in ascending order, which the early break below relies
  // on.
  std::set<long> ks;
  if (calls <= max_runs) {
    for (long k = 1; k <= calls; ++k) ks.insert(k);
  } else {
    // With 200 calls and max_runs 60, edge is 20: k takes 1 to 20, 181 to 200, and 20 values
    // between, from 20 + 160 * 1 / 21 = 27 to 20 + 160 * 20 / 21 = 172.
    long edge = max_runs / 3;
    for (long k = 1; k <= edge; ++k) ks.insert(k);
    for (long k = calls - edge + 1; k <= calls; ++k) ks.insert(k);
    for (long i = 1; i <= edge; ++i) ks.insert(edge + (calls - 2 * edge) * i / (edge + 1));
  }
  // One run past the end, where the fault is armed but should find no call to hit.
  ks.insert(calls + 1);
  for (long k : ks) {
    fault.nth = k;
    Outcome outcome = RunUnder(scenario, fault);
    check(fault, outcome);
    // Past the last call nothing fails; a run that does fewer calls than the
    // counting run ends the sweep as well.
    if (!outcome.fired) break;
  }
  return calls;
}

std::string Describe(const Fault& fault, const Outcome& outcome) {
  std::ostringstream s;
  s << "fault " << fault.Name() << " k=" << fault.nth << " (calls counted: " << outcome.calls
    << "; hit: " << (outcome.fired ? outcome.fired_what : "nothing") << ")\n"
    << "  exit status " << outcome.result.status << "\n"
    << "  stdout: " << Tail(outcome.result.out, 200) << "\n"
    << "  stderr: " << Tail(outcome.result.err, 400) << "\n  files:";
  for (const auto& [name, content] : outcome.files) s << " " << name << "(" << content.size() << ")";
  return s.str();
}

// Uses EXPECT checks, so one run can report several broken rules at once.
void CheckCommon(const std::string& name, const Fault& fault, const Outcome& outcome,
                 const Outcome& reference) {
  const e2e::RunResult& r = outcome.result;
  EXPECT_TRUE(r.status == 0 || r.status == kRunErrorStatus)
      << "neither a normal end nor the run-time error stop (128 + n is signal n)";
  if (r.status == kRunErrorStatus) {
    EXPECT_TRUE(OneLine(r.err)) << "the error stop must write exactly one line";
    // rfind with position 0 tests only the start of the line, not a later occurrence.
    EXPECT_EQ(r.err.rfind(name + ": ", 0), 0u) << "the error line names the program";
  }
  if (r.status == 0) {
    // But for the one warning that a folder could not be synced, after a
    // failed sync or close of the folder: the file is in place by then.
    const bool folder_warning = (fault.func == "fsync" || fault.func == "close") && OneLine(r.err) &&
                                r.err.rfind(name + ": Ordner von ", 0) == 0;
    EXPECT_TRUE(r.err.empty() || folder_warning) << "a normal end writes nothing on standard error";
  }
  // A failed close of a descriptor that wrote nothing (one opened for
  // reading, a folder that was synced, a lock's) can have lost nothing.
  const bool read_only = outcome.fired_what.ends_with(" read-only");
  // A short write is left out because the program can carry on with the remaining bytes. The other
  // kinds of call are not judged here, since their failure may be survivable.
  bool failed_output = outcome.fired && fault.mode != "short" &&
                       (fault.func == "write" || (fault.func == "close" && !read_only));
  if (failed_output) {
    EXPECT_NE(r.status, 0) << "a failed " << fault.func << " passed for success";
  }
  // A short read or write that ended in status 0 must have been made good, so it is held to the
  // same comparison as a run without a fault.
  bool undisturbed = !outcome.fired || (fault.mode == "short" && r.status == 0);
  if (undisturbed) {
    EXPECT_EQ(r.status, reference.result.status);
    EXPECT_EQ(r.out, reference.result.out) << FirstDifference(r.out, reference.result.out);
    EXPECT_EQ(r.err, reference.result.err);
    // Equal counts, together with finding each reference file below, rule out extra files.
    EXPECT_EQ(outcome.files.size(), reference.files.size());
    for (const auto& [file, content] : reference.files) {
      auto it = outcome.files.find(file);
      if (it == outcome.files.end()) {
        ADD_FAILURE() << file << " is missing";
      } else {
        // Comparing inside EXPECT_TRUE keeps whole file contents out of the log; only sizes and
        // the first differing byte are shown.
        EXPECT_TRUE(it->second == content) << file << ": " << FirstDifference(it->second, content);
      }
    }
  }
}

bool OneLine(const std::string& err) {
  // Empty text, a last line without its line feed, and two lines all fail.
  return !err.empty() && err.back() == '\n' && std::count(err.begin(), err.end(), '\n') == 1;
}

bool IsPrefix(const std::string& a, const std::string& b) {
  // An empty `a` and equal strings count as prefixes.
  return a.size() <= b.size() && b.compare(0, a.size(), a) == 0;
}

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  // Advances by one byte, so overlapping hits count: "aa" occurs twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::string FirstDifference(const std::string& a, const std::string& b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  std::ostringstream s;
  // The byte number starts at 0: "abc" and "abd" differ at 2. When one text is a prefix of the
  // other, it is the shorter one's size.
  s << "sizes " << a.size() << " and " << b.size() << ", first difference at byte " << i;
  return s.str();
}

}  // namespace faults
