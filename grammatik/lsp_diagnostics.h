// SPDX-License-Identifier: MIT
// textDocument/publishDiagnostics: the check's findings as the protocol
// shows them, with the settings applied, and the server's own findings
// about the text: characters that code page 437 lacks, and text that was
// decoded wrongly before it reached the server.
#pragma once

#include "grammatik/lsp_analysis.h"
#include "grammatik/lsp_protocol.h"

namespace grammatik {

/// The code of the diagnostic for a character that code page 437 lacks.
inline constexpr char kUnmappedCode[] = "cp437";
/// The code of the warning about text decoded wrongly.
inline constexpr char kDecodingCode[] = "kodierung";

/// The params of publishDiagnostics for `analysis` of `document`.
Json PublishedDiagnostics(const TextDocument& document, const Analysis& analysis, const LspSettings& settings,
                          const ClientFacts& client);

/// The params that clear the diagnostics of `uri`.
Json ClearedDiagnostics(const std::string& uri);

}  // namespace grammatik
