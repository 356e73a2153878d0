// SPDX-License-Identifier: MIT
#include "syllables/findings.h"

#include <algorithm>
#include <array>
#include <utility>

namespace syllables {
namespace {

constexpr std::array<FindingKindInfo, 6> kKinds{{
      {FindingKind::kDiskError, "diskfehler", Severity::kError, Channel::kConsole, "Diskfehler"},
      {FindingKind::kUnexpectedEnd, "dateiende", Severity::kError, Channel::kConsole,
       "Unerwartetes Dateiende in Regel %1"},
      {FindingKind::kReferenceOutOfRange, "regel-nr", Severity::kError, Channel::kConsole, "regel : %1 nr : %2"},
      {FindingKind::kReferenceLinesLeftOut, "regel-nr-ausgelassen", Severity::kNote, Channel::kConsole,
       "weitere regel-Zeilen ausgelassen"},
      {FindingKind::kWordClassesMissing, "wortklassen", Severity::kNote, Channel::kHints,
       "Hinweis: in %n traegt die Regel an Stelle %1 die Nummer %t: die Wortklassen fehlen (grammatik "
       "wortklassen), die Silbenzahlen zaehlen falsche Regeln"},
      {FindingKind::kMisnumberedRule, "regelnummer", Severity::kNote, Channel::kHints,
       "Hinweis: in %n traegt die Regel an Stelle %1 die Nummer %t; silben zaehlt nach der Stelle, die "
       "Silbenzahlen zaehlen falsche Regeln"},
}};

constexpr bool InOrder() {
  for (size_t i = 0; i < kKinds.size(); ++i)
    if (static_cast<size_t>(kKinds[i].kind) != i) return false;
  return true;
}
static_assert(InOrder(), "the table is in the order of FindingKind");

}  // namespace

std::span<const FindingKindInfo> FindingKinds() { return kKinds; }

const FindingKindInfo& KindInfo(FindingKind kind) { return kKinds[static_cast<size_t>(kind)]; }

namespace {

/// Forms the text of `f` into `out`, piece by piece: `text` takes the
/// format's words and the token and name, `number` the numbers.
template <typename Text, typename Number>
void Form(const Finding& f, std::string_view name, Text text, Number number) {
  const std::string_view format = KindInfo(f.kind).format;
  for (size_t at = 0; at < format.size();) {
    const size_t mark = std::min(format.find('%', at), format.size());
    if (mark > at) text(format.substr(at, mark - at));
    if (mark + 1 >= format.size()) break;
    switch (format[mark + 1]) {
      case '1': number(f.first); break;
      case '2': number(f.second); break;
      case 't': text(f.token); break;
      case 'n': text(name); break;
      default: text(format.substr(mark, 2)); break;
    }
    at = mark + 2;
  }
}

}  // namespace

std::string FindingText(const Finding& f, std::string_view name) {
  std::string text;
  Form(
      f, name, [&text](std::string_view piece) { text.append(piece); },
      [&text](int32_t n) { text += std::to_string(n); });
  return text;
}

void WriteFinding(const Finding& f, common::Writer& console) {
  // Straight into the console's buffer: a run may write ten thousand lines.
  Form(
      f, {}, [&console](std::string_view piece) { console.Write(piece); },
      [&console](int32_t n) { console.WriteNumber(n); });
  console.EndLine();
}

void ConsoleFindings::Take(Finding f) {
  if (KindInfo(f.kind).channel == Channel::kConsole) {
    WriteFinding(f, console_);
  } else {
    hints.push_back(std::move(f));
  }
}

std::string ConsoleText(const std::vector<Finding>& findings) {
  std::string text;
  for (const Finding& f : findings)
    if (KindInfo(f.kind).channel == Channel::kConsole) text += FindingText(f) + "\r\n";
  return text;
}

std::vector<std::string> HintLines(const std::vector<Finding>& findings, std::string_view name) {
  std::vector<std::string> lines;
  for (const Finding& f : findings)
    if (KindInfo(f.kind).channel == Channel::kHints) lines.push_back(FindingText(f, name));
  return lines;
}

size_t CountOf(const std::vector<Finding>& findings, FindingKind kind) {
  return static_cast<size_t>(
      std::count_if(findings.begin(), findings.end(), [kind](const Finding& f) { return f.kind == kind; }));
}

}  // namespace syllables
