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

/// A piece of a format: words, then the argument that follows them ('1',
/// '2', 't' or 'n'; 0 for none).
struct Piece {
  std::string_view words;
  char argument = 0;
};

/// The most pieces of a format.
constexpr size_t kMaxPieces = 6;

/// A format cut into pieces.
struct Pieces {
  std::array<Piece, kMaxPieces> piece{};
  size_t count = 0;
};

/// The pieces of `format`, cut at every "%" and the letter after it.
constexpr Pieces Cut(std::string_view format) {
  Pieces pieces;
  size_t at = 0;
  while (at < format.size()) {
    size_t mark = at;
    while (mark < format.size() && format[mark] != '%') ++mark;
    const char argument = mark + 1 < format.size() ? format[mark + 1] : '\0';
    pieces.piece[pieces.count++] = Piece{format.substr(at, mark - at), argument};
    at = mark + 2;
  }
  return pieces;
}

constexpr std::array<Pieces, kKinds.size()> CutAll() {
  std::array<Pieces, kKinds.size()> all{};
  for (size_t i = 0; i < kKinds.size(); ++i) all[i] = Cut(kKinds[i].format);
  return all;
}

/// The formats of the table, cut once.
constexpr std::array<Pieces, kKinds.size()> kPieces = CutAll();

/// A console line names no file: the console writer has no name to give.
constexpr bool ConsoleLinesWithoutName() {
  for (size_t i = 0; i < kKinds.size(); ++i)
    for (size_t p = 0; p < kPieces[i].count; ++p)
      if (kKinds[i].channel == Channel::kConsole && kPieces[i].piece[p].argument == 'n') return false;
  return true;
}
static_assert(ConsoleLinesWithoutName(), "a console format holds no %n");

/// Forms the text of `f` piece by piece: `text` takes the format's words and
/// the token and name, `number` the numbers.
template <typename Text, typename Number>
void Form(const Finding& f, std::string_view name, Text text, Number number) {
  const Pieces& pieces = kPieces[static_cast<size_t>(f.kind)];
  for (size_t i = 0; i < pieces.count; ++i) {
    const Piece& piece = pieces.piece[i];
    text(piece.words);
    switch (piece.argument) {
      case '1': number(f.first); break;
      case '2': number(f.second); break;
      case 't': text(f.token); break;
      case 'n': text(name); break;
      default: break;
    }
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

namespace {

/// Writes the text of `f`, of kind K, on `console`, each piece's length
/// known when compiled, as a line written by hand would be: the twin of
/// Form for the console, which the tests hold against FindingText.
template <size_t K, size_t... I>
void WriteKind(const Finding& f, common::Writer& console, std::index_sequence<I...>) {
  const auto write = [&](const Piece& piece) {
    console.Write(piece.words);
    if (piece.argument == '1') console.WriteNumber(f.first);
    if (piece.argument == '2') console.WriteNumber(f.second);
    if (piece.argument == 't') console.Write(f.token);
  };
  (write(kPieces[K].piece[I]), ...);
}

template <size_t K>
void WriteKind(const Finding& f, common::Writer& console) {
  WriteKind<K>(f, console, std::make_index_sequence<kPieces[K].count>());
}

template <size_t... K>
void WriteAnyKind(const Finding& f, common::Writer& console, std::index_sequence<K...>) {
  ((static_cast<size_t>(f.kind) == K ? WriteKind<K>(f, console) : void()), ...);
}

}  // namespace

void WriteFinding(const Finding& f, common::Writer& console) {
  // A run may write ten thousand lines: each kind's pieces go straight into
  // the console's buffer.
  WriteAnyKind(f, console, std::make_index_sequence<kKinds.size()>());
  console.EndLine();
}

void ConsoleFindings::Take(const Finding& f) {
  if (KindInfo(f.kind).channel == Channel::kConsole) {
    WriteFinding(f, console_);
  } else {
    hints.push_back(f);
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
