// SPDX-License-Identifier: MIT
#include "syllables/findings.h"

#include <algorithm>
#include <array>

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

std::string FindingText(const Finding& f, std::string_view name) {
  const std::string_view format = KindInfo(f.kind).format;
  std::string text;
  for (size_t at = 0; at < format.size();) {
    const size_t mark = std::min(format.find('%', at), format.size());
    text.append(format.substr(at, mark - at));
    if (mark + 1 >= format.size()) break;
    switch (format[mark + 1]) {
      case '1': text += std::to_string(f.first); break;
      case '2': text += std::to_string(f.second); break;
      case 't': text += f.token; break;
      case 'n': text += name; break;
      default: text += format.substr(mark, 2); break;
    }
    at = mark + 2;
  }
  return text;
}

void WriteFinding(const Finding& f, common::Writer& console) {
  console.Write(FindingText(f));
  console.EndLine();
}

void WriteConsoleFindings(const std::vector<Finding>& findings, common::Writer& console) {
  for (const Finding& f : findings)
    if (KindInfo(f.kind).channel == Channel::kConsole) WriteFinding(f, console);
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
