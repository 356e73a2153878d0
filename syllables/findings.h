// SPDX-License-Identifier: MIT
// What silben finds in a grammar and tells: a table of the kinds of its
// messages (a short id, a severity, where the message goes, its text with
// the places of its arguments), and a finding as a kind with its arguments.
// The console lines and the hint lines are formed from the findings, so a
// caller that keeps them as data gets the same messages as silben's console.
// The banner and the usage line are the shared start of a run
// (common/base_name.h), not findings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/writer.h"

namespace syllables {

/// The kinds of silben's messages.
enum class FindingKind : uint8_t {
  /// A grammar file that cannot be read, written or put in place.
  kDiskError,
  /// The file ended inside rule `first`, or held no rule (rule 1).
  kUnexpectedEnd,
  /// Rule `first` holds the reference `second`, outside 1..1000.
  kReferenceOutOfRange,
  /// More kReferenceOutOfRange lines than a run writes were left out.
  kReferenceLinesLeftOut,
  /// The rule at position 2 carries the number 10: a grammar straight from
  /// umsetzen, without the word classes.
  kWordClassesMissing,
  /// The rule at position `first` carries the number `token`.
  kMisnumberedRule,
};

/// How much a finding weighs.
enum class Severity : uint8_t {
  /// The data or the files are at fault; the counts may be wrong.
  kError,
  /// Told for information; a hint on the grammar.
  kNote,
};

/// Where silben shows a finding.
enum class Channel : uint8_t {
  /// Standard output, in code page 437, lines ended by CR LF.
  kConsole,
  /// Standard error after the run, lines ended by LF.
  kHints,
};

/// One kind of message.
struct FindingKindInfo {
  /// The kind; the table is in the order of the enumeration.
  FindingKind kind;
  /// A short name for it: lower-case words joined by "-".
  std::string_view id;
  Severity severity;
  Channel channel;
  /// The text without line end, in code page 437: "%1" and "%2" stand for
  /// the finding's numbers, "%t" for its token, "%n" for the name of the
  /// grammar file.
  std::string_view format;
};

/// The kind `kind` in the table.
const FindingKindInfo& KindInfo(FindingKind kind);
/// The whole table, one entry for each kind.
std::span<const FindingKindInfo> FindingKinds();

/// One message that silben gives, as data.
struct Finding {
  Finding() = default;
  explicit Finding(FindingKind k, int32_t a = 0, int32_t b = 0, std::string t = {})
      : kind(k), first(a), second(b), token(std::move(t)) {}

  FindingKind kind = FindingKind::kDiskError;
  /// The numbers of the format's "%1" and "%2"; 0 where it has none.
  int32_t first = 0;
  int32_t second = 0;
  /// The text of its "%t", empty where it has none.
  std::string token;

  bool operator==(const Finding&) const = default;
};

/// Where findings go, one by one, in the order in which they are found.
class FindingSink {
 public:
  virtual ~FindingSink() = default;
  /// Takes the next finding.
  virtual void Take(const Finding& f) = 0;
};

/// Keeps the findings as data.
class FindingList final : public FindingSink {
 public:
  void Take(const Finding& f) override { findings.push_back(f); }
  /// The findings taken, in order.
  std::vector<Finding> findings;
};

/// Writes each console finding on a console as it comes, as silben shows
/// it, and keeps the hints for the end of the run.
class ConsoleFindings final : public FindingSink {
 public:
  explicit ConsoleFindings(common::Writer& console) : console_(console) {}
  void Take(const Finding& f) override;
  /// The hints taken, in order.
  std::vector<Finding> hints;

 private:
  common::Writer& console_;
};

/// The text of `f`, without line end; "%n" becomes `name`.
std::string FindingText(const Finding& f, std::string_view name = {});

/// Writes the text of `f` on `console` and ends the line.
void WriteFinding(const Finding& f, common::Writer& console);

/// The console lines of `findings`, each ended by CR LF: what
/// ConsoleFindings writes when it takes them.
std::string ConsoleText(const std::vector<Finding>& findings);

/// The hint lines of `findings` (without line end), for the grammar file
/// `name`.
std::vector<std::string> HintLines(const std::vector<Finding>& findings, std::string_view name);

/// How many findings of kind `kind` `findings` holds.
size_t CountOf(const std::vector<Finding>& findings, FindingKind kind);

}  // namespace syllables
