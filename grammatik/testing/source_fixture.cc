// SPDX-License-Identifier: MIT
#include "grammatik/testing/source_fixture.h"

#include "common/charset.h"
#include "translator/vocabulary.h"

namespace grammatik::testing {

translator::SourceSpan SourceFixture::Append(const std::string& token) {
  translator::SourceSpan span{source_.size(), static_cast<uint32_t>(token.size())};
  source_ += token;
  source_ += ' ';
  return span;
}

void SourceFixture::EndRule() {
  if (!open_) return;
  source_ += "\r\n";
  grammar_.rules.back().end = Append("#");
  source_ += "\r\n";
  open_ = false;
}

SourceFixture& SourceFixture::Rule(const std::string& name) {
  EndRule();
  translator::SourceRule rule;
  rule.name = Append(name);
  source_ += "\r\n";
  rule.number = static_cast<int16_t>(grammar_.rules.size() + 10);
  rule.first_alternative = static_cast<uint32_t>(grammar_.alternatives.size());
  grammar_.rules.push_back(rule);
  names_.push_back(common::UpcaseUmlaut(name));
  open_ = true;
  return *this;
}

SourceFixture& SourceFixture::Sequence(const std::vector<std::string>& items) {
  source_ += "   ";
  translator::SourceAlternative alternative;
  alternative.first_item = static_cast<uint32_t>(grammar_.items.size());
  alternative.span.offset = source_.size();
  for (const std::string& text : items) {
    translator::SourceItem item;
    item.span = Append(text);
    if (text[0] == '(') {
      item.kind = translator::ItemKind::kCondition;
    } else if (text[0] == ':') {
      item.kind = translator::ItemKind::kCopied;
    } else {
      item.kind = translator::ItemKind::kReference;
      references_.emplace_back(grammar_.items.size(), common::UpcaseUmlaut(text));
    }
    grammar_.items.push_back(item);
  }
  alternative.item_count = static_cast<uint32_t>(items.size());
  alternative.colon = Append(":");
  alternative.first_colon_data = static_cast<uint32_t>(grammar_.data.size());
  grammar_.data.push_back(Append("0"));
  grammar_.data.push_back(Append("|"));
  alternative.colon_data_count = 2;
  alternative.span.length = static_cast<uint32_t>(source_.size() - 1 - alternative.span.offset);
  source_ += "\r\n";
  grammar_.alternatives.push_back(alternative);
  ++grammar_.rules.back().alternative_count;
  return *this;
}

SourceFixture& SourceFixture::Word(const std::string& word, const std::string& least, const std::string& greatest) {
  source_ += "   ";
  translator::SourceAlternative alternative;
  alternative.first_item = static_cast<uint32_t>(grammar_.items.size());
  alternative.span.offset = source_.size();
  translator::SourceItem item;
  item.kind = translator::ItemKind::kTerminal;
  item.span = Append("_" + word);
  item.first_data = static_cast<uint32_t>(grammar_.data.size());
  for (const std::string& data : {least, greatest, std::string("0"), std::string("0"), std::string("0")})
    grammar_.data.push_back(Append(data));
  item.data_count = 5;
  grammar_.items.push_back(item);
  alternative.item_count = 1;
  alternative.span.length = static_cast<uint32_t>(source_.size() - 1 - alternative.span.offset);
  source_ += "\r\n";
  grammar_.alternatives.push_back(alternative);
  ++grammar_.rules.back().alternative_count;
  return *this;
}

translator::SourceGrammar SourceFixture::Build() {
  EndRule();
  for (const auto& [index, name] : references_) {
    translator::SourceItem& item = grammar_.items[index];
    item.number = 1;
    item.defined = false;
    for (size_t k = 0; k < names_.size(); ++k) {
      if (names_[k].substr(0, 20) == name) {
        item.number = static_cast<int16_t>(k + 10);
        item.defined = true;
        break;
      }
    }
    for (size_t c = 0; !item.defined && c < translator::kWordClasses.size(); ++c) {
      if (translator::kWordClasses[c] == name) {
        item.number = static_cast<int16_t>(c + 2);
        item.defined = true;
      }
    }
  }
  return grammar_;
}

WordClasses SmallWordClasses() {
  WordClasses classes;
  for (size_t c = 0; c < translator::kWordClasses.size(); ++c) {
    classes.names.emplace_back(translator::kWordClasses[c]);
    classes.name_spans.push_back({});
    std::vector<ClassWord> words;
    if (c == 5) {
      words.push_back({"GEHT", 1, 1, {}});
    } else {
      words.push_back({"W" + std::to_string(c) + "A", 1, 1, {}});
      words.push_back({"W" + std::to_string(c) + "B", 2, 2, {}});
    }
    classes.rules.push_back(std::move(words));
  }
  return classes;
}

}  // namespace grammatik::testing
