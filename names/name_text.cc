#include "names/name_text.h"

#include <algorithm>
#include <cstring>

namespace names {

void ReadNameLine(common::Reader& text, std::string& line) {
  line.clear();
  for (;;) {
    std::string_view run = text.Available();
    if (run.empty()) return;  // the physical end
    // The line ends at the first CR or 26 of the block, if it holds one.
    size_t end = run.size();
    if (const void* cr = std::memchr(run.data(), '\r', run.size()))
      end = static_cast<size_t>(static_cast<const char*>(cr) - run.data());
    if (const void* eot = std::memchr(run.data(), kEndOfText, end))
      end = static_cast<size_t>(static_cast<const char*>(eot) - run.data());
    if (line.size() < kMaxLineLength)
      line.append(run.data(), std::min(end, kMaxLineLength - line.size()));
    text.Consume(end);
    if (end == run.size()) continue;  // the line goes on in the next block
    if (run[end] == kEndOfText) return;  // a 26 is never passed
    text.Consume(1);                    // the CR
    if (text.Peek() == '\n') text.Get();
    return;
  }
}

bool OnlyBlanksLeft(common::Reader& text) {
  for (;;) {
    int c = text.Peek();
    if (c == common::kEndOfInput || c == kEndOfText) return true;
    if (c > 32) return false;
    text.Get();
  }
}

}  // namespace names
