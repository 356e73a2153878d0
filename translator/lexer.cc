#include "translator/lexer.h"

#include <string>
#include <utility>

#include "common/charset.h"

namespace translator {
namespace {

// Per-byte facts, indexed by byte + 1 so that the end of the input (-1) has
// a slot of its own: it is no token character.
struct ByteTables {
  /// True for the bytes of the token character set.
  bool token_char[257];
  /// The byte upper-cased.
  char upcase[257];
};

// The tables follow the shared character rules.
ByteTables MakeByteTables() {
  ByteTables t{};
  std::string all(256, '\0');
  for (int c = 0; c < 256; ++c) all[c] = static_cast<char>(c);
  std::string upper = common::UpcaseUmlaut(all);
  for (int c = 0; c < 256; ++c) {
    t.token_char[c + 1] = common::IsTokenChar(static_cast<unsigned char>(c));
    t.upcase[c + 1] = upper[c];
  }
  return t;
}

// Built before main from the shared definitions; common's tables are
// constants, so they are ready by then.
const ByteTables kTables = MakeByteTables();

}  // namespace

TokenSource StartTokenSource(common::Reader reader) {
  TokenSource source{std::move(reader)};
  source.look_ahead = source.reader.Get();
  return source;
}

bool NextToken(TokenSource& source, Token* token) {
  const ByteTables& t = kTables;
  common::Reader& in = source.reader;
  int c = source.look_ahead;
  // Separators and comments.
  while (!t.token_char[c + 1]) {
    if (c == common::kEndOfInput) return false;
    if (c == '{') {
      do {
        c = in.Get();
      } while (c != '}' && c != common::kEndOfInput);
      if (c == common::kEndOfInput) {
        source.look_ahead = c;
        return false;
      }
    }
    c = in.Get();
  }
  // The run of token characters; what does not fit is read and dropped.
  char* text = token->text;
  size_t n = 0;
  do {
    if (n < kMaxTokenLength) text[n++] = t.upcase[c + 1];
    c = in.Get();
  } while (t.token_char[c + 1]);
  token->length = n;
  source.look_ahead = c;
  return true;
}

bool AtEndOfSource(TokenSource& source) {
  if (kTables.token_char[source.look_ahead + 1]) return false;
  for (;;) {
    int c = source.reader.Peek();
    if (c == common::kEndOfInput || c == kEndOfFileMark) return true;
    if (c > 32) return false;
    source.reader.Get();
  }
}

}  // namespace translator
