// SPDX-License-Identifier: MIT
#include "translator/driver.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/base_name.h"
#include "common/run_error.h"
#include "translator/first_pass.h"
#include "translator/hints.h"
#include "translator/kinds.h"
#include "translator/rule_table.h"
#include "translator/compiled_grammar.h"
#include "translator/second_pass.h"

namespace translator {
namespace {

/// The first words of every run, in code page 437.
constexpr char kBanner[] = "Umsetzen         : ";
/// Written after the banner when the command line does not hold exactly
/// one word.
constexpr char kUsage[] = "Parameter: Name der Datei (ohne Extension)";

// Writes the banner. For exactly one word, forms the base name from it and
// writes "BASE.BGR  -->  BASE.GRA" with the name as it came (it is in the
// terminal's encoding), leaves the line open and gives the base name;
// otherwise writes the usage, ends the line and gives nothing: the run
// ends there.
std::optional<std::string> StartRun(const std::vector<std::string>& words, common::Writer& console) {
  console.Write(kBanner);
  if (words.size() != 1) {
    console.Write(kUsage);
    console.EndLine();
    console.Flush();
    return std::nullopt;
  }
  std::string base = common::BaseNameOf(words[0], kMaxBaseNameLength);
  console.WriteVerbatim(base);
  console.Write(".BGR  -->  ");
  console.WriteVerbatim(base);
  console.Write(".GRA");
  return base;
}

// Output appended to a string.
class AppendTo : public common::WriterSink {
 public:
  explicit AppendTo(std::string& text) : text_(text) {}
  size_t Write(const char* data, size_t size) override {
    text_.append(data, size);
    return size;
  }

 private:
  std::string& text_;
};
}  // namespace

int RunUmsetzen(const std::vector<std::string>& words, common::FileSystem& fs,
                common::Writer& console, std::vector<std::string>* hints, common::DiagnosticSink* findings) {
  // The banner line stays open while the first pass runs.
  const std::optional<std::string> base = StartRun(words, console);
  if (!base) return 0;
  const std::string& base_name = *base;

  // The state of the run, shared by the two passes.
  auto rules = std::make_unique<RuleTable>();

  // Each name is looked up once. The lock keeps out a run that replaces
  // the same grammar until this one has put its own in place.
  SourceFiles files;
  const std::string source_path = fs.Resolve(base_name + ".BGR");
  files.target = fs.Resolve(base_name + ".GRA");
  common::TargetLock lock = fs.LockTarget(files.target);
  common::Result<common::Reader> first = fs.OpenRead(source_path, &files.source_info);
  std::optional<common::Reader> source;
  if (first) {
    // The second pass reads the very file again.
    files.source = first->PartFrom(0);
    source = std::move(*first);
    if (hints != nullptr) *hints = SourceHints(base_name + ".BGR", FirstSpan(*source));
  }

  // A console that fails stops the run before each pass touches a file.
  console.Flush();
  Console report(console, findings);
  CollectRules(std::move(source), report, *rules);
  console.Write("  (");
  console.WriteNumber(rules->count);
  console.Write(") Regeln");
  console.EndLine();
  console.Flush();
  TranslateGrammar(files, fs, report, *rules);
  console.Flush();
  return 0;
}

void TranslateInMemory(const std::string& word, const common::Reader& source, common::Writer& console,
                       std::string& grammar, const RuleTable* collected, common::DiagnosticSink* findings) {
  const std::optional<std::string> base = StartRun({word}, console);
  if (!base) return;
  Console report(console, findings);
  std::unique_ptr<RuleTable> own;
  if (collected == nullptr) {
    own = std::make_unique<RuleTable>();
    console.Flush();
    CollectRules(source.PartFrom(0), report, *own);
    collected = own.get();
  }
  console.Write("  (");
  console.WriteNumber(collected->count);
  console.Write(") Regeln");
  console.EndLine();
  console.Flush();
  std::optional<common::Reader> again = source.PartFrom(0);
  if (!again) common::ThrowRunError("Lesen", source.name(), 0);
  common::Writer out = common::Writer::ToSink(std::make_unique<AppendTo>(grammar), "Grammatik");
  WriteCompiledGrammar(std::move(*again), out, report, *collected);
  out.Flush();
  console.Flush();
}

JoinedTranslation::JoinedTranslation(std::string& grammar, const RuleTable& rules)
    : rules_(rules),
      out_(common::Writer::ToSink(std::make_unique<AppendTo>(grammar), "Grammatik")),
      translation_(out_, messages_, rules) {
  WriteStartRule(out_);
}

void JoinedTranslation::Finish(const std::string& word, common::Writer& console, common::DiagnosticSink* findings) {
  out_.Flush();
  if (!StartRun({word}, console)) return;
  console.Write("  (");
  console.WriteNumber(rules_.count);
  console.Write(") Regeln");
  console.EndLine();
  Console report(console, findings);
  for (const common::Diagnostic& d : messages_.diagnostics) report.Report(d);
  console.Flush();
}

}  // namespace translator
