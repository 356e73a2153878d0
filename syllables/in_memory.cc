// SPDX-License-Identifier: MIT
#include "syllables/in_memory.h"

#include <memory>
#include <utility>

#include "common/reader.h"
#include "common/writer.h"
#include "syllables/rewrite.h"

namespace syllables {
namespace {

/// The bytes of the grammar from an offset on, as one span.
class BytesSource : public common::ReaderSource {
 public:
  BytesSource(std::string_view bytes, uint64_t offset) : bytes_(bytes), at_(offset) {}
  std::string_view Read() override {
    const std::string_view span = bytes_.substr(at_);
    at_ = bytes_.size();
    return span;
  }
  uint64_t Size() const override { return bytes_.size(); }
  std::unique_ptr<ReaderSource> From(uint64_t offset) const override {
    return std::make_unique<BytesSource>(bytes_, offset);
  }

 private:
  /// The whole input.
  std::string_view bytes_;
  /// The offset of the next byte to hand over.
  size_t at_;
};

/// A sink that appends to a string.
class StringSink : public common::WriterSink {
 public:
  explicit StringSink(std::string& out) : out_(out) {}
  size_t Write(const char* data, size_t size) override {
    out_.append(data, size);
    return size;
  }

 private:
  std::string& out_;
};

}  // namespace

GrammarCount CountGrammarInMemory(std::string_view grammar) {
  common::Reader input = common::Reader::FromSource(std::make_unique<BytesSource>(grammar, 0), "Grammatik");
  FindingList findings;
  GrammarCount count{CountGrammar(input, findings), {}, {}};
  count.satz = SatzBounds(count.counted);
  count.findings = std::move(findings.findings);
  return count;
}

void WriteCountedGrammar(std::string_view grammar, const GrammarCount& count, common::Writer& output) {
  // The copy reads the grammar from its start, as the rewrite does.
  common::Reader input = common::Reader::FromSource(std::make_unique<BytesSource>(grammar, 0), "Grammatik");
  CopyWithBounds(input, output, count.counted.graph);
}

CountedGrammar CountGrammarBytes(std::string_view grammar) {
  GrammarCount count = CountGrammarInMemory(grammar);
  CountedGrammar result;
  common::Writer output = common::Writer::ToSink(std::make_unique<StringSink>(result.bytes), "Grammatik");
  WriteCountedGrammar(grammar, count, output);
  output.Flush();
  result.satz = count.satz;
  result.findings = std::move(count.findings);
  return result;
}

}  // namespace syllables
