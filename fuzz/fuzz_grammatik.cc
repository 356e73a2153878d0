// SPDX-License-Identifier: MIT
// Checks an arbitrary grammar source in memory and shows the diagnostics
// in both forms. Besides running clean and ending, every place must lie
// inside the file, and the check must fill the rule table as umsetzen's
// first pass does. The input decides the sizes of the spans in which the
// source is read.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/reader.h"
#include "common/testing/memory_filesystem.h"
#include "common/testing/memory_io.h"
#include "common/writer.h"
#include "grammatik/check.h"
#include "grammatik/report.h"
#include "translator/first_pass.h"
#include "translator/kinds.h"
#include "translator/rule_table.h"
#include "translator/testing/reference.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// Shows every diagnostic in both forms after checking its places.
struct CheckingSink : grammatik::DiagnosticSink {
  CheckingSink(const common::Reader& file, uint64_t size)
      : size(size),
        text(file, "F.BGR", {}, text_out),
        json(file, "F.BGR", JsonOptions(), json_out) {}

  static grammatik::ReportOptions JsonOptions() {
    grammatik::ReportOptions options;
    options.format = grammatik::Format::kJson;
    return options;
  }

  // A place lies in the file; in an empty file, the one place is its start.
  void InFile(const grammatik::Span& span) const {
    Check(span.length >= 1 && span.offset + span.length <= std::max<uint64_t>(size, 1));
  }

  void Report(const grammatik::Diagnostic& d) override {
    InFile(d.span);
    for (const grammatik::Note& note : d.notes)
      if (note.span) InFile(*note.span);
    text.Report(d);
    json.Report(d);
  }

  uint64_t size;
  std::shared_ptr<std::string> text_shown = std::make_shared<std::string>();
  std::shared_ptr<std::string> json_shown = std::make_shared<std::string>();
  common::Writer text_out = common::MemoryWriter(text_shown, "text");
  common::Writer json_out = common::MemoryWriter(json_shown, "json");
  grammatik::Reporter text;
  grammatik::Reporter json;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto source = std::make_shared<const std::string>(reinterpret_cast<const char*>(data), size);
  const common::SpanSizes spans = common::SpanSizesFrom(*source);
  common::Reader file = common::MemoryReader(source, "F.BGR", spans);
  auto rules = std::make_unique<translator::RuleTable>();
  CheckingSink sink(file, size);
  grammatik::CheckGrammar(file, "F.BGR", *rules, sink);
  sink.text_out.Flush();
  sink.json_out.Flush();
  Check(sink.text.errors() == sink.json.errors());

  common::MemoryFileSystem fs;
  fs.SetSpanSizes(spans);
  fs.Set("F.BGR", *source);
  auto ignored = std::make_shared<std::string>();
  common::Writer console = common::MemoryWriter(ignored, "console");
  auto collected = std::make_unique<translator::RuleTable>();
  translator::Console report(console);
  translator::CollectRules(fs.OpenRead("F.BGR").Take(), report, *collected);
  Check(collected->count == rules->count);
  for (const std::string& name : translator::testing::ReferenceRuleNames(*source))
    Check(translator::FindRuleNumber(*collected, name) == translator::FindRuleNumber(*rules, name));
  return 0;
}
