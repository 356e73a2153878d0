// SPDX-License-Identifier: MIT
#include "grammatik/classes_check.h"

#include <algorithm>

#include "common/charset.h"
#include "syllables/number.h"
#include "syllables/scanner.h"
#include "translator/compiled_grammar.h"
#include "translator/vocabulary.h"

namespace grammatik {
namespace {

/// A token of the file, as silben's scanner cuts it.
struct Piece {
  // A view into the checked text, not a copy, so the text must outlive the piece. It is empty only
  // at the end of the file, which is how the callers recognise the end.
  std::string_view text;
  uint64_t offset = 0;
};

/// The tokens of `text` one by one; an empty piece at the end, at the
/// file's size.
class Pieces {
 public:
  explicit Pieces(std::string_view text) : text_(text) {}
  Piece Next() {
    while (at_ < text_.size() && !common::IsTokenChar(static_cast<unsigned char>(text_[at_]))) ++at_;
    const size_t begin = at_;
    while (at_ < text_.size() && common::IsTokenChar(static_cast<unsigned char>(text_[at_]))) ++at_;
    // At the end `begin` equals the text's size, so further calls keep returning the same empty
    // piece. Any loop over the pieces must therefore stop on an empty one itself.
    return {text_.substr(begin, at_ - begin), begin};
  }

 private:
  std::string_view text_;
  size_t at_ = 0;
};

std::string Number(int n) { return std::to_string(n); }

/// The word class of rule `number` (2..9), as its name stands.
std::string ClassName(int number) {
  // The array counts from 0 and the word classes from rule 2: rule 2 takes index 0, rule 9 index
  // 7. A number below the first class would wrap to a huge index.
  return std::string(translator::kWordClasses[static_cast<size_t>(number - translator::WordClassRuleNumber(1))]);
}

/// The faults of the bytes themselves, which silben would not report.
std::optional<ClassesFault> CheckBytes(std::string_view text) {
  // One pass over the bytes, so the earliest fault of the two kinds is returned.
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == common::kDosEof)
      return ClassesFault{i, "das Zeichen 26 (^Z) beendet f\x81r silben die Grammatik: alles danach fehlte ihr"};
    // An LF as the very first byte has nothing before it and counts as a bare LF; the test on `i`
    // also keeps `text[i - 1]` inside the text.
    if (c == '\n' && (i == 0 || text[i - 1] != '\r'))
      return ClassesFault{i, "die Zeile endet nur mit LF; eine \x81" "bersetzte Grammatik hat CR LF"};
  }
  // An empty text fails here too, at offset 0.
  if (!text.ends_with("\r\n"))
    return ClassesFault{text.size(), "die Datei endet nicht mit einem Zeilenende (CR LF); die Regeln dahinter "
                                     "begannen sonst in ihrer letzten Zeile"};
  return std::nullopt;
}

/// A fault at `piece`, or at the end when the file ended there.
ClassesFault At(const Piece& piece, std::string message) { return {piece.offset, std::move(message)}; }

bool IsSharp(const Piece& piece) { return piece.text == "#"; }

/// One alternative of rule `number`, whose first token is `first`; `next`
/// gets the token after it.
std::optional<ClassesFault> CheckAlternative(Pieces& pieces, int number, const Piece& first, Piece& next) {
  const std::string rule = "Regel " + Number(number);
  // The first character alone decides the form: a digit opens a sequence, anything else a word.
  // `first` must not be empty, which CheckWordClasses ensures before each call.
  if (first.text[0] >= '0' && first.text[0] <= '9') {
    // A sequence: references up to ":", then four tokens.
    for (Piece item = first;; item = pieces.Next()) {
      // This test ends the loop when no ":" follows, since Next would return empty pieces forever.
      if (item.text.empty()) return At(item, "die Datei endet in einer Alternative der " + rule + ": ihr : fehlt");
      if (item.text == ":") break;
      if (IsSharp(item))
        return At(item, "# vor dem : einer Alternative der " + rule +
                            ": silben liest weiter bis zum n\x84" "chsten : und z\x84hlt die Regeln verschieden");
      // Only tokens that read as a number are held to the range 2 to 9; others go on to the next
      // token.
      if (const std::optional<int16_t> reference = syllables::ReadNumber(item.text)) {
        if (*reference < translator::WordClassRuleNumber(1) ||
            *reference > translator::SourceRuleNumber(0))
          return At(item, "Verweis " + std::string(item.text) +
                              ": eine Wortklasse verweist nur auf die Wortklassen 2 bis 9");
      }
    }
    // The four tokens are counted, not interpreted: only the end of the file and a "#" are faults
    // here.
    for (int i = 0; i < 4; ++i) {
      const Piece data = pieces.Next();
      if (data.text.empty()) return At(data, "die Datei endet nach dem : einer Alternative der " + rule);
      if (IsSharp(data))
        return At(data, "# unter den vier Angaben nach dem : einer Alternative der " + rule +
                            ": silben liest es als Angabe");
    }
  } else {
    // A word: five tokens, the first two its syllable counts.
    if (first.text.size() > syllables::kMaxTokenLength)
      return At(first, "das Wort hat mehr als 255 Zeichen; silben liest nur die ersten");
    for (int i = 0; i < 5; ++i) {
      const Piece data = pieces.Next();
      if (data.text.empty()) return At(data, "die Datei endet unter den f\x81nf Angaben eines Worts der " + rule);
      if (IsSharp(data))
        return At(data, "# unter den f\x81nf Angaben eines Worts der " + rule + ": silben liest es als Angabe");
      // Only the first two of the five tokens must be numbers; the other three may be any token
      // but "#".
      if (i < 2 && !syllables::ReadNumber(data.text))
        return At(data, std::string(i == 0 ? "die kleinste" : "die gr\x94\xE1te") + " Silbenzahl " +
                            std::string(data.text) + " ist keine ganze Zahl; silben liest sie als 0");
    }
  }
  // This may be the rule's "#", the start of another alternative or the empty end piece; the
  // caller tells them apart.
  next = pieces.Next();
  return std::nullopt;
}

}  // namespace

std::optional<ClassesFault> CheckWordClasses(std::string_view text) {
  // The bytes come first, so a bad line end late in the file is reported before a wrong token near
  // its start.
  if (std::optional<ClassesFault> fault = CheckBytes(text)) return fault;
  Pieces pieces(text);
  const int first_class = translator::WordClassRuleNumber(1);
  const int last_class = translator::SourceRuleNumber(0);
  for (int number = first_class; number <= last_class; ++number) {
    const Piece head = pieces.Next();
    const std::string wanted = "Regel " + Number(number) + " (" + ClassName(number) + ")";
    if (head.text.empty())
      return At(head, "die Datei endet vor der " + wanted + "; die Wortklassen sind acht Regeln, 2 bis 9");
    // A head that is no number gives an empty optional, which is unequal to every number and so is
    // reported here as well.
    if (syllables::ReadNumber(head.text) != number)
      return At(head, "hier geh\x94rt die " + wanted + " hin, nicht " + std::string(head.text) +
                          ": die Wortklassen sind die Regeln 2 bis 9, in dieser Reihenfolge");
    const Piece name = pieces.Next();
    if (name.text.empty()) return At(name, "die Datei endet nach der Nummer der " + wanted);
    if (name.text != ClassName(number))
      return At(name, "die Regel " + Number(number) + " hei\xE1t " + std::string(name.text) + ", nicht " +
                          ClassName(number) + ": umsetzen verweist mit dieser Nummer auf diese Wortklasse");
    Piece item = pieces.Next();
    // Besides refusing a rule without alternatives, this guarantees a non-empty first token for
    // CheckAlternative.
    if (item.text.empty() || IsSharp(item))
      return At(item, "die " + wanted + " hat keine Alternative");
    // On each turn `item` is the non-empty first token of an alternative; the empty `next` is
    // caught below before it could become `item`.
    while (!IsSharp(item)) {
      Piece next;
      if (std::optional<ClassesFault> fault = CheckAlternative(pieces, number, item, next)) return fault;
      if (next.text.empty())
        return At(next, "die Datei endet in der " + wanted + ": ihr # fehlt");
      item = next;
    }
  }
  const Piece rest = pieces.Next();
  if (!rest.text.empty())
    return At(rest, "nach der Regel 9 steht noch " + std::string(rest.text) +
                        ": die Wortklassen sind genau acht Regeln");
  return std::nullopt;
}

TextPlace PlaceIn(std::string_view text, uint64_t offset) {
  // An offset past the end is treated as the end of the text.
  const std::string_view before = text.substr(0, std::min<uint64_t>(offset, text.size()));
  TextPlace place;
  place.line = 1 + static_cast<uint64_t>(std::count(before.begin(), before.end(), '\n'));
  const size_t lf = before.rfind('\n');
  place.column = 1 + (lf == std::string_view::npos ? before.size() : before.size() - lf - 1);
  return place;
}

}  // namespace grammatik
