#include "syllables/scanner.h"

#include <cstring>

namespace syllables {
namespace {

constexpr size_t kNoMark = SIZE_MAX;

// Hands the view back to the reader and takes the next bytes; false at the
// physical end of the input.
bool Fetch(Scanner& s) {
  s.input->Consume(s.size);
  s.view_offset += s.size;
  std::string_view more = s.input->Available();
  s.view = reinterpret_cast<const unsigned char*>(more.data());
  s.size = more.size();
  s.pos = s.classified = s.block = 0;
  s.places = 0;
  s.end_mark = kNoMark;
  return s.size != 0;
}

// In copy mode, writes the bytes of the view from `from` to `to`.
void Copy(Scanner& s, size_t from, size_t to) {
  if (s.output != nullptr && from < to)
    s.output->Write(std::string_view(reinterpret_cast<const char*>(s.view + from), to - from));
}

// The empty token at the end of the input.
void NoToken(Scanner& s) {
  s.places = 0;
  s.token = s.held;
  s.length = 0;
  s.token_run = 0;
}

// Classifies the next block of the view, from `classified` on.
void LoadBlock(Scanner& s) {
  const size_t at = s.classified;
  const size_t n = std::min<size_t>(64, s.size - at);
  const BlockMasks m = n == 64 ? ClassifyBlock(s.view + at) : ClassifyBytes(s.view + at, n);
  uint64_t token = m.token;
  // Where a token may be seen to end: inside the block; a token that
  // reaches its end may go on in the next.
  uint64_t may_end = n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
  bool marked = false;
  if (const uint64_t marks = m.stop & ~m.token; marks != 0) {
    // The text ends at the first ^Z, and so does a token just before it.
    const int cut = std::countr_zero(marks);
    token &= (uint64_t{1} << cut) - 1;
    may_end = (uint64_t{2} << cut) - 1;
    s.end_mark = at + static_cast<size_t>(cut);
    marked = true;
  }
  // Every change between token characters and others is a place where a
  // token begins or ends.
  const uint64_t before = token << 1 | uint64_t{s.in_token};
  s.places = (token ^ before) & (token | may_end);
  s.in_token = !marked && (token >> (n - 1) & 1) != 0;
  s.block = at;
  s.classified = at + n;
}

// Adds the characters of the view from `from` to `to` to a token gathered
// in `held`.
void Gather(Scanner& s, size_t from, size_t to) {
  const size_t keep = std::min(to - from, kMaxTokenLength - s.length);
  if (keep > 0) std::memcpy(s.held + s.length, s.view + from, keep);
  s.length += keep;
}

// The token that begins at `begin` in the block and goes on behind it, in
// the next blocks or the next buffer loads.
void LongToken(Scanner& s, size_t begin) {
  Copy(s, s.pos, begin);
  s.token_offset = s.view_offset + begin;
  s.length = 0;
  uint64_t run = 0;
  bool gathering = false;
  for (;;) {
    if (s.classified == s.size) {
      // The token reaches the end of the view: its characters so far are
      // kept before the reader takes the view back.
      Gather(s, begin, s.size);
      run += s.size - begin;
      gathering = true;
      if (!Fetch(s)) {
        s.token = s.held;
        s.token_run = run;
        return;
      }
      s.in_token = true;
      begin = 0;
    }
    LoadBlock(s);
    // Inside a token, the first place of a block is the token's end.
    if (s.places != 0) break;
  }
  const size_t end = s.block + static_cast<size_t>(std::countr_zero(s.places));
  s.places &= s.places - 1;
  run += end - begin;
  if (gathering) {
    Gather(s, begin, end);
    s.token = s.held;
  } else {
    s.token = reinterpret_cast<const char*>(s.view + begin);
    s.length = std::min<size_t>(end - begin, kMaxTokenLength);
  }
  s.token_run = run;
  s.pos = end;
}

}  // namespace

void StartScan(Scanner& s, uint64_t offset) {
  s.view = nullptr;
  s.size = 0;
  s.view_offset = offset;
  s.pos = s.classified = s.block = 0;
  s.places = 0;
  s.in_token = false;
  s.end_mark = kNoMark;
  s.ended = false;
  ScanToken(s);
}

void ScanTokenSlowly(Scanner& s) {
  for (;;) {
    if (s.ended) return NoToken(s);
    if (s.places != 0) {
      if ((s.places & (s.places - 1)) != 0) return ScanToken(s);
      // A last beginning: the token goes on behind the block.
      return LongToken(s, s.block + static_cast<size_t>(std::countr_zero(s.places)));
    }
    if (s.end_mark != kNoMark) {
      // A ^Z: the separators before it are the last bytes passed over.
      Copy(s, s.pos, s.end_mark);
      s.pos = s.end_mark;
      s.ended = true;
      return NoToken(s);
    }
    if (s.classified < s.size) {
      LoadBlock(s);
      continue;
    }
    Copy(s, s.pos, s.size);
    s.pos = s.size;
    if (!Fetch(s)) {
      s.ended = true;
      return NoToken(s);
    }
    s.in_token = false;
  }
}

}  // namespace syllables
