#include "common/charset.h"

#include <array>

namespace common {
namespace {

constexpr std::array<bool, 256> MakeTokenTable() {
  std::array<bool, 256> t{};
  for (unsigned char c : std::string_view("!#$%&(+,-.:^_|")) t[c] = true;
  for (int c = '0'; c <= '9'; ++c) t[c] = true;
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = true;
  for (int c = 'a'; c <= 'z'; ++c) t[c] = true;
  // ü ä Ä ö Ö Ü ß in code page 437.
  for (int c : {129, 132, 142, 148, 153, 154, 225}) t[c] = true;
  return t;
}

constexpr std::array<bool, 256> kTokenTable = MakeTokenTable();

constexpr std::array<unsigned char, 256> MakeUpcaseTable() {
  std::array<unsigned char, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = static_cast<unsigned char>(c);
  for (int c = 'a'; c <= 'z'; ++c) t[c] = static_cast<unsigned char>(c - 'a' + 'A');
  t[132] = 142;  // ä -> Ä
  t[148] = 153;  // ö -> Ö
  t[129] = 154;  // ü -> Ü
  return t;
}

constexpr std::array<unsigned char, 256> kUpcaseTable = MakeUpcaseTable();

}  // namespace

bool IsTokenChar(unsigned char c) { return kTokenTable[c]; }

void UpcaseUmlautInPlace(std::string& s) {
  for (char& c : s) c = static_cast<char>(kUpcaseTable[static_cast<unsigned char>(c)]);
}

std::string UpcaseUmlaut(std::string_view s) {
  std::string out(s);
  UpcaseUmlautInPlace(out);
  return out;
}

std::string UpcaseAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace common
