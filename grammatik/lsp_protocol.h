// SPDX-License-Identifier: MIT
// What the language server's features share: the JSON type, what the
// client said it can do, the error answers of JSON-RPC and the protocol,
// and positions and ranges to and from JSON.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "grammatik/lsp_document.h"

namespace grammatik {

using Json = nlohmann::json;

/// The error codes of JSON-RPC and of the protocol.
namespace lsp_error {
inline constexpr int kParseError = -32700;
inline constexpr int kInvalidRequest = -32600;
inline constexpr int kMethodNotFound = -32601;
inline constexpr int kInvalidParams = -32602;
inline constexpr int kInternalError = -32603;
inline constexpr int kServerNotInitialized = -32002;
inline constexpr int kRequestFailed = -32803;
inline constexpr int kRequestCancelled = -32800;
inline constexpr int kContentModified = -32801;
}  // namespace lsp_error

/// A request that gets an error answer: thrown by a feature.
struct LspError : std::runtime_error {
  LspError(int code, const std::string& message) : std::runtime_error(message), code(code) {}
  /// One of lsp_error.
  int code;
};

/// What the client declared in `initialize` that the answers depend on.
struct ClientFacts {
  /// How positions count characters.
  PositionEncoding encoding = PositionEncoding::kUtf16;
  /// publishDiagnostics takes relatedInformation.
  bool related_information = false;
  /// Diagnostics may carry the tag "unnecessary".
  bool unnecessary_tag = false;
  /// A workspace edit may be documentChanges with versions.
  bool document_changes = false;
  /// A semantic token may cover several lines.
  bool multiline_tokens = false;
  /// Hover may be Markdown.
  bool hover_markdown = false;
};

/// The non-negative integer `value`; InvalidParams for anything else.
uint32_t Uinteger(const Json& value);
/// The string `value`; InvalidParams for anything else.
const std::string& StringOf(const Json& value);
/// The member `name` of the object `object`; InvalidParams when it is
/// missing or `object` is no object.
const Json& Member(const Json& object, const char* name);

/// A position from JSON.
Position PositionFrom(const Json& value);
/// A range from JSON.
Range RangeFrom(const Json& value);
/// JSON of a position and a range.
Json ToJson(const Position& position);
Json ToJson(const Range& range);

/// The range of the code page 437 bytes from `offset`, `length` long, in
/// `document`.
Range RangeOfBytes(const TextDocument& document, uint64_t offset, uint64_t length, PositionEncoding encoding);

}  // namespace grammatik
