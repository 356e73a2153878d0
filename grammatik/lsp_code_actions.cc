// SPDX-License-Identifier: MIT
#include "grammatik/lsp_code_actions.h"

#include "grammatik/lsp_diagnostics.h"

namespace grammatik {
namespace {

// Turns the fixes attached to published diagnostics into quick fixes for a requested range.
// CodeActions builds the diagnostics afresh with PublishedDiagnostics, so a category silenced in
// the settings offers nothing here either. Each entry in data.fixes of a diagnostic that overlaps
// the range becomes an action of its own with a single edit.
bool Before(const Json& a, const Json& b) {
  return a["line"] < b["line"] || (a["line"] == b["line"] && a["character"] < b["character"]);
}

// Ranges that only touch count as overlapping, so an empty range at character 5 still meets a
// diagnostic from 2 to 5.
bool Overlaps(const Json& a, const Json& b) { return !Before(a["end"], b["start"]) && !Before(b["end"], a["start"]); }

}  // namespace

Json CodeActions(const FeatureContext& c, const Json& params) {
  const Json wanted = ToJson(RangeFrom(Member(params, "range")));
  const Json published = PublishedDiagnostics(c.document, c.analysis, c.settings, c.client);
  Json actions = Json::array();
  for (const Json& d : published["diagnostics"]) {
    if (!d.contains("data") || !Overlaps(d["range"], wanted)) continue;
    const Json& fixes = d["data"]["fixes"];
    for (const Json& fix : fixes) {
      Json edits = Json::array({fix});
      Json edit;
      if (c.client.document_changes) {
        // The version lets the client refuse an edit computed for a text that has changed since.
        edit = {{"documentChanges", Json::array({{{"textDocument", {{"uri", c.document.uri()}, {"version", c.document.version()}}},
                                                  {"edits", std::move(edits)}}})}};
      } else {
        // The plain map of changes has no place for a version.
        edit = {{"changes", {{c.document.uri(), std::move(edits)}}}};
      }
      const std::string text = fix["newText"];
      // An empty replacement deletes the range, so the title names the removal instead.
      actions.push_back({{"title", text.empty() ? std::string("entfernen") : text + " einsetzen"},
                         {"kind", "quickfix"},
                         {"diagnostics", Json::array({d})},
                         {"isPreferred", fixes.size() == 1},
                         {"edit", std::move(edit)}});
    }
  }
  return actions;
}

}  // namespace grammatik
