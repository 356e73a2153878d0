// SPDX-License-Identifier: MIT
// Every program with its standard output closed, on a full device, or on a
// pipe whose reader has gone: the run-time error stop with one line on
// standard error, never death by a signal, the input files untouched, and
// the output files as they were when the console fails before they are
// written. With standard output closed and standard input a file open for
// reading and writing, nothing goes into that file.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "tests/faults/spawn.h"
#include "tests/faults/sweep.h"

namespace faults {
namespace {

/// A program run, in a folder of its own.
struct ProgramRun {
  /// For test names: the program and the kind of run.
  std::string name;
  std::string program;
  std::vector<std::string> args;
  Files fixture;
  std::string input;
  /// Extra environment; "{dir}" stands for the run's folder.
  std::map<std::string, std::string> env;
  /// The name file of a grammar run by silben ("GRAM"), else empty.
  std::string grammar;
  /// Files of the fixture that a failing console leaves exactly as they
  /// were, because the console is handed its text before they are touched.
  std::vector<std::string> kept = {};
};

void PrintTo(const ProgramRun& run, std::ostream* out) { *out << run.name; }

const char kGrammar[] =
    "   1 SATZ 2 : 0 0 0 |\r\n#\r\n\r\n"
    "   2 WORT HAUS 1 1 0 0 0\r\n"
    "          GARTEN 2 2 0 0 0\r\n#\r\n";

std::vector<ProgramRun> Runs() {
  std::vector<ProgramRun> runs;
#ifdef UMSETZEN
  runs.push_back({"umsetzen", UMSETZEN, {"gram"},
                  {{"GRAM.BGR", "Gruss\r\n   Fehlt VERB : 1 |\r\n   _%%hallo 2 2 0 0 0\r\n#\r\n"},
                   {"GRAM.GRA", "alt\r\n"}},
                  "", {}, "", {"GRAM.GRA"}});
  runs.push_back({"umsetzen_usage", UMSETZEN, {}, {}, "", {}, ""});
#endif
#ifdef SILBEN
  runs.push_back({"silben", SILBEN, {"gram"}, {{"GRAM.GRA", kGrammar}}, "", {}, "GRAM"});
  runs.push_back({"silben_usage", SILBEN, {}, {}, "", {}, ""});
#endif
#ifdef RUFLIST
  // With descriptor 1 closed, the printer (opened first) must not take
  // over the screen's place.
  runs.push_back({"ruflist", RUFLIST, {"/T", "/D", "namen"},
                  {{"NAMEN.TXT", "anna\r\nma2rie\r\n"}, {"LPT", ""}, {"NAMEN.NAM", "alt"}}, "w",
                  {{"RUFLIST_PRINTER", "{dir}/LPT"}}, "", {"NAMEN.NAM", "LPT"}});
  // The gender from the options: no key is read before the screen fails.
  runs.push_back({"ruflist_m", RUFLIST, {"/M", "/T", "namen"},
                  {{"NAMEN.TXT", "anna\r\n"}}, "w", {}, "", {}});
  runs.push_back({"ruflist_usage", RUFLIST, {"/X"}, {}, "", {}, ""});
#endif
  return runs;
}

struct Stdout {
  const char* name;
  const char* path;
  StdoutKind kind;
  /// Standard input is the file IN holding the run's input, open for
  /// reading and writing, as `<>IN` gives it.
  bool input_file = false;
};

const Stdout kStdouts[] = {
    {"closed", "", StdoutKind::kClosed},
    {"closed_input_file", "", StdoutKind::kClosed, true},
    {"full", "/dev/full", StdoutKind::kPath},
    {"brokenpipe", "", StdoutKind::kBrokenPipe},
};

void PrintTo(const Stdout& s, std::ostream* out) { *out << s.name; }

class StdStreams : public testing::TestWithParam<std::tuple<ProgramRun, Stdout>> {};

TEST_P(StdStreams, StopWithOneLine) {
  const auto& [run, out] = GetParam();
  // What the run gives with a working standard output.
  e2e::TempDir good_dir;
  for (const auto& [name, content] : run.fixture) e2e::WriteFile(good_dir / name, content);
  SpawnOptions options;
  options.cwd = good_dir.path();
  options.input = run.input;
  options.timeout_seconds = 30;
  for (const auto& [k, v] : run.env) options.env[k] = v.find("{dir}") == 0 ? good_dir.path() + v.substr(5) : v;
  SpawnResult good = Spawn(run.program, run.args, options);
  ASSERT_EQ(good.status, 0) << good.err;
  ASSERT_FALSE(good.out.empty());

  e2e::TempDir dir;
  for (const auto& [name, content] : run.fixture) e2e::WriteFile(dir / name, content);
  options.cwd = dir.path();
  for (const auto& [k, v] : run.env) options.env[k] = v.find("{dir}") == 0 ? dir.path() + v.substr(5) : v;
  options.stdout_kind = out.kind;
  options.stdout_path = out.path;
  if (out.input_file) {
    e2e::WriteFile(dir / "IN", run.input);
    options.stdin_path = dir / "IN";
  }
  SpawnResult r = Spawn(run.program, run.args, options);
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.status, kRunErrorStatus) << "128 + n is death by signal n; stderr: " << r.err;
  EXPECT_TRUE(OneLine(r.err)) << r.err;

  if (out.input_file) {
    EXPECT_EQ(e2e::ReadFile(dir / "IN"), run.input) << "the screen went into standard input's file";
  }
  for (const std::string& name : run.kept) {
    EXPECT_EQ(e2e::ReadFile(dir / name), run.fixture.at(name)) << name << " was touched";
  }
  for (const std::string& name : e2e::ListDir(dir.path())) {
    if (name == "IN") continue;
    std::string content = e2e::ReadFile(dir / name);
    bool unchanged = run.fixture.count(name) != 0 && run.fixture.at(name) == content;
    bool partial = e2e::Exists(good_dir / name) && IsPrefix(content, e2e::ReadFile(good_dir / name));
    EXPECT_TRUE(unchanged || partial) << name << " is neither as it was nor part of the good run's";
    if (name.ends_with(".NAM") && !unchanged) {
      EXPECT_EQ(content.size() % 18, 0u) << name << " ends in a partial record";
    }
  }
  for (const auto& [name, content] : run.fixture) {
    if (name.ends_with(".BGR") || name.ends_with(".TXT")) {
      EXPECT_EQ(e2e::ReadFile(dir / name), content) << name << " was changed";
    }
  }
  if (!run.grammar.empty()) {
    // The grammar is whole in one of the two files, the new one in full.
    std::string gra = dir / (run.grammar + ".GRA"), bak = dir / (run.grammar + ".BAK");
    std::string original = run.fixture.at(run.grammar + ".GRA");
    bool in_gra = e2e::Exists(gra) && (e2e::ReadFile(gra) == original ||
                                       e2e::ReadFile(gra) == e2e::ReadFile(good_dir / (run.grammar + ".GRA")));
    bool in_bak = e2e::Exists(bak) && e2e::ReadFile(bak) == original;
    EXPECT_TRUE(in_gra || in_bak) << "the grammar is lost";
    if (e2e::Exists(gra) && !in_gra) ADD_FAILURE() << "a partial " << run.grammar << ".GRA";
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, StdStreams,
                         testing::Combine(testing::ValuesIn(Runs()), testing::ValuesIn(kStdouts)),
                         [](const testing::TestParamInfo<std::tuple<ProgramRun, Stdout>>& info) {
                           return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace faults
