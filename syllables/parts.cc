#include "syllables/parts.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "syllables/scanner.h"
#include "syllables/threads.h"
#include "syllables/walk.h"

namespace syllables {
namespace {

// One part of a file, walked by a thread of its own.
struct Part {
  /// The part's own reader (the first part uses the caller's).
  std::optional<common::Reader> input;
  Scanner scanner;
  /// The rules that the part's walk read, numbered from 1.
  RuleGraph graph;
  Walk walk{scanner, graph};
  /// Set when the part's walk is of no use.
  std::atomic<bool> cancelled{false};
  /// Why the walk stopped, once the thread has ended.
  WalkStop stop = WalkStop::kCancelled;
  /// What the walk threw, if it did.
  std::exception_ptr error;
  std::thread thread;
};

// The thread of part `k`: finds where its walk begins, makes that known
// and walks on. Whatever goes wrong is kept for the reader of the part,
// should its walk be needed.
void WalkPart(Part& part, const PartStarts& starts, size_t k, uint64_t end) {
  try {
    part.walk.Start(starts.entries[k].begin);
    if (!part.walk.FindBeginning(end)) {
      starts.Publish(k, PartStarts::kNone);
      return;
    }
    starts.Publish(k, static_cast<int64_t>(part.walk.offset));
    part.stop = part.walk.Go();
  } catch (...) {
    part.error = std::current_exception();
    starts.Publish(k, PartStarts::kNone);
  }
}

// Where the rules of a part go in the whole graph.
struct Destination {
  AlternativeNode* alternatives;
  int16_t* references;
  uint64_t* bound_places;
  /// Added to the part's reference indexes.
  uint32_t reference_base;
};

// Copies the rules of `part` to `to` and frees them.
void Move(RuleGraph& part, const Destination& to) {
  AlternativeNode* alternatives = to.alternatives;
  for (const AlternativeNode& node : part.alternatives) {
    *alternatives = node;
    alternatives->first_reference = node.first_reference + to.reference_base;
    ++alternatives;
  }
  if (!part.references.empty())
    std::memcpy(to.references, part.references.begin(), part.references.size() * sizeof(int16_t));
  if (!part.bound_places.empty())
    std::memcpy(to.bound_places, part.bound_places.begin(), part.bound_places.size() * sizeof(uint64_t));
  part = RuleGraph();
}

// Joins the rules of the parts in `chain`, in order, into the first
// part's graph; the parts are copied by threads of their own.
RuleGraph Join(const std::vector<Part*>& chain) {
  RuleGraph graph = std::move(chain[0]->graph);
  if (chain.size() == 1) return graph;
  std::vector<Destination> to(chain.size());
  uint64_t alternatives = graph.alternatives.size();
  uint64_t references = graph.references.size();
  uint64_t places = graph.bound_places.size();
  for (size_t c = 1; c < chain.size(); ++c) {
    const RuleGraph& part = chain[c]->graph;
    to[c].reference_base = static_cast<uint32_t>(references);
    for (size_t k = 2; k < part.rule_begin.size(); ++k)
      graph.rule_begin.push_back(static_cast<uint32_t>(part.rule_begin[k] + alternatives));
    graph.long_tokens.insert(graph.long_tokens.end(), part.long_tokens.begin(), part.long_tokens.end());
    alternatives += part.alternatives.size();
    references += part.references.size();
    places += part.bound_places.size();
    if (alternatives > kMaxTableEntries || references > kMaxTableEntries) TablesFull();
  }
  AlternativeNode* const alternative_end = graph.alternatives.Grow(alternatives - graph.alternatives.size());
  int16_t* const reference_end = graph.references.Grow(references - graph.references.size());
  uint64_t* const place_end = graph.bound_places.Grow(places - graph.bound_places.size());
  to[1] = {alternative_end, reference_end, place_end, to[1].reference_base};
  for (size_t c = 2; c < chain.size(); ++c) {
    const RuleGraph& before = chain[c - 1]->graph;
    to[c] = {to[c - 1].alternatives + before.alternatives.size(), to[c - 1].references + before.references.size(),
             to[c - 1].bound_places + before.bound_places.size(), to[c].reference_base};
  }
  ThreadGroup movers;
  for (size_t c = chain.size() - 1; c >= 1; --c) {
    // The first of them is copied here, and any whose thread cannot be had.
    RuleGraph& part = chain[c]->graph;
    const Destination& destination = to[c];
    if (c > 1 && movers.Start([&part, &destination] { Move(part, destination); })) continue;
    Move(part, destination);
  }
  movers.JoinAll();
  return graph;
}

// Ends every part's thread on every way out. A part whose thread was never
// started has no walk, which a walk before it may be waiting to learn.
struct JoinParts {
  std::vector<std::unique_ptr<Part>>& parts;
  const PartStarts& starts;
  ~JoinParts() {
    for (size_t k = 0; k < parts.size(); ++k) {
      starts.Publish(k, PartStarts::kNone);
      parts[k]->cancelled.store(true, std::memory_order_relaxed);
    }
    for (auto& part : parts)
      if (part->thread.joinable()) part->thread.join();
  }
};

}  // namespace

RuleGraph ReadInParts(common::Reader& input, uint64_t size, size_t count, common::Writer& console) {
  std::unique_ptr<PartStarts::Entry[]> entries(new PartStarts::Entry[count]);
  std::vector<std::unique_ptr<Part>> parts;
  for (size_t k = 0; k < count; ++k) {
    const uint64_t begin = k == 0 ? 0 : static_cast<uint64_t>((static_cast<unsigned __int128>(size) * k) / count);
    auto part = std::make_unique<Part>();
    if (k > 0) {
      part->input = input.PartFrom(begin);
      if (!part->input) break;
    }
    entries[k].begin = begin;
    parts.push_back(std::move(part));
  }
  const PartStarts starts{entries.get(), parts.size()};
  starts.Publish(0, 0);
  JoinParts join{parts, starts};
  for (size_t k = 0; k < parts.size(); ++k) {
    Part& part = *parts[k];
    part.scanner.input = k == 0 ? &input : &*part.input;
    part.walk.parts = &starts;
    part.walk.next = k + 1;
    part.walk.check_at = k + 1 < parts.size() ? entries[k + 1].begin : UINT64_MAX;
    part.walk.stop_out_of_step = k > 0;
    part.walk.cancelled = &part.cancelled;
  }
  for (size_t k = 1; k < parts.size(); ++k) {
    const uint64_t end = k + 1 < parts.size() ? entries[k + 1].begin : size;
    try {
      parts[k]->thread = std::thread(WalkPart, std::ref(*parts[k]), std::cref(starts), k, end);
    } catch (const std::system_error&) {
      // Without a thread the part has no walk; the one before it reads on.
      starts.Publish(k, PartStarts::kNone);
    }
  }

  // The first part is walked here; then the chain of parts whose walks
  // met: each stopped at the beginning of the next one's. A walk that
  // came out of step is taken on here.
  std::vector<Part*> chain;
  int rules = 0;
  parts[0]->walk.Start(0);
  parts[0]->stop = parts[0]->walk.Go();
  for (size_t at = 0;;) {
    Part& part = *parts[at];
    if (part.thread.joinable()) part.thread.join();
    if (part.error) std::rethrow_exception(part.error);
    part.walk.stop_out_of_step = false;
    while (part.stop == WalkStop::kOutOfStep) part.stop = part.walk.Go();
    chain.push_back(&part);
    rules += part.walk.rule;
    if (part.stop != WalkStop::kInStep) break;
    // The parts passed over are of no use.
    for (size_t k = at + 1; k < part.walk.met; ++k) parts[k]->cancelled.store(true, std::memory_order_relaxed);
    at = part.walk.met;
  }
  for (size_t k = 0; k < parts.size(); ++k) parts[k]->cancelled.store(true, std::memory_order_relaxed);
  RuleGraph graph = Join(chain);
  if (graph.references.size() > kMaxTableEntries) TablesFull();
  graph.text_size = ScanOffset(chain.back()->scanner);
  ReportEnd(chain.back()->stop, rules, console);
  return graph;
}

}  // namespace syllables
