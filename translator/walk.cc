// SPDX-License-Identifier: MIT
#include "translator/walk.h"

#include <memory>
#include <string>
#include <utility>

namespace translator {
namespace {

// A document in memory as the input of a reader: one span, the whole text.
class DocumentSource : public common::ReaderSource {
 public:
  explicit DocumentSource(std::string_view text) : text_(text) {}
  std::string_view Read() override { return std::exchange(rest_, std::string_view()); }
  uint64_t Size() const override { return text_.size(); }
  std::unique_ptr<ReaderSource> From(uint64_t offset) const override {
    return std::make_unique<DocumentSource>(text_.substr(static_cast<size_t>(offset)));
  }

 private:
  // The whole input, and what is left of it to hand over.
  std::string_view text_;
  std::string_view rest_ = text_;
};

}  // namespace

common::Reader DocumentReader(std::string_view text, std::string name) {
  return common::Reader::FromSource(std::make_unique<DocumentSource>(text), std::move(name));
}

}  // namespace translator
