// SPDX-License-Identifier: MIT
#include "grammatik/lsp_features.h"

#include <array>

#include "grammatik/lsp_code_actions.h"
#include "grammatik/lsp_completion.h"
#include "grammatik/lsp_hover.h"
#include "grammatik/lsp_navigation.h"
#include "grammatik/lsp_rename.h"
#include "grammatik/lsp_semantic_tokens.h"
#include "grammatik/lsp_symbols.h"

namespace grammatik {
namespace {

// Turns a request's method name into the function that answers it, and fills in what the server
// announces to its client. The two halves share no data: the table is searched by name while the
// capabilities are written out by hand, so a feature added to one has to be added to the other as
// well.
struct Entry {
  std::string_view method;
  Feature feature;
};

constexpr std::array<Entry, 10> kFeatures = {{
    {"textDocument/definition", Definition},
    {"textDocument/references", References},
    {"textDocument/documentHighlight", DocumentHighlight},
    {"textDocument/documentSymbol", DocumentSymbols},
    {"textDocument/hover", Hover},
    {"textDocument/completion", Completion},
    {"textDocument/prepareRename", PrepareRename},
    {"textDocument/rename", Rename},
    {"textDocument/semanticTokens/full", SemanticTokens},
    {"textDocument/codeAction", CodeActions},
}};

}  // namespace

Feature FeatureHandler(std::string_view method) {
  for (const Entry& e : kFeatures)
    if (e.method == method) return e.feature;
  // A method not in the table is no error here, so the caller must test for nullptr before it
  // calls the result.
  return nullptr;
}

void AddFeatureCapabilities(Json& capabilities) {
  capabilities["definitionProvider"] = true;
  capabilities["referencesProvider"] = true;
  capabilities["documentHighlightProvider"] = true;
  capabilities["documentSymbolProvider"] = true;
  capabilities["hoverProvider"] = true;
  // These characters open a condition, part two conditions and part a variable from its value, as
  // in "(genus-maskulinum,kas".
  capabilities["completionProvider"] = {{"triggerCharacters", {"(", ",", "-"}}};
  capabilities["renameProvider"] = {{"prepareProvider", true}};
  capabilities["semanticTokensProvider"] = {{"legend", SemanticTokensLegend()}, {"full", true}};
  capabilities["codeActionProvider"] = {{"codeActionKinds", {"quickfix"}}};
}

}  // namespace grammatik
