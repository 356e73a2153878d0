// SPDX-License-Identifier: MIT
// grammatik pruefen [OPTIONEN] NAME: checks NAME.BGR and reports every
// fault on standard error; writes no file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "grammatik/commands.h"
#include "grammatik/report.h"

namespace grammatik {

/// Runs the command on `args` (args[0] is "pruefen"); gives 0 when the
/// source has no error, 1 when it has one (or a warning under -Werror), 2
/// for a usage error or a source that cannot be read.
int RunPruefen(Context& context, std::vector<std::string>& args);

/// Takes an option of the check into `options`: -W (`opt` 'W': "error" or
/// "no-CATEGORY"), --format (`opt` 'f': "text", "json" or "sarif"), -f
/// (`opt` 'f': "max-errors=N") or --color (`opt` 'c': "auto", "always" or
/// "never"), with its `value`. False, with a usage message for `command` and its status in
/// `status`, when the value is not one of them.
bool TakeCheckOption(Context& context, std::string_view command, int opt, std::string_view value,
                     ReportOptions& options, int& status);

/// Checks BASE.BGR (BASE formed as umsetzen forms it) as pruefen does,
/// with its diagnostics on standard error; gives 0 when it has no error,
/// 1 when it has one (or a warning under -Werror), 2 when it cannot be
/// read (with a message after `command` that says why, and that NAME is
/// given without .BGR when `given_name` ends with it).
int CheckSource(Context& context, std::string_view command, const std::string& base, const ReportOptions& options,
                std::string_view given_name = {});

/// Why a source cannot be read, for the error `error` (an errno value).
std::string_view WhyUnreadable(int error);

/// Why a file cannot be replaced, for the error `error` (an errno value):
/// the C library's text, but for a target that is no regular file, which
/// the programs refuse to replace.
std::string WhyNotReplaced(int error);

}  // namespace grammatik
