-- SPDX-License-Identifier: MIT
-- Neovim's own client against grammatik lsp: a broken grammar read as code
-- page 437, its diagnostics, go to definition, hover, completion inside
-- "(" and a rename applied to the buffer. GRAMMATIK names the program,
-- GRAMMAR the file, LSP_ENCODING the positions (utf-16 or utf-8).
local grammatik = os.getenv('GRAMMATIK')
local grammar = os.getenv('GRAMMAR')
local encoding = os.getenv('LSP_ENCODING')

local function fail(message)
  io.stderr:write('lsp_test (' .. encoding .. '): ' .. message .. '\n')
  vim.cmd('cquit 1')
end

local function check(ok, message)
  if not ok then fail(message) end
end

vim.cmd('edit ++enc=cp437 ' .. vim.fn.fnameescape(grammar))
local buf = vim.api.nvim_get_current_buf()
local client_id = vim.lsp.start_client({
  name = 'grammatik',
  cmd = { grammatik, 'lsp', '--stdio' },
  root_dir = vim.fn.fnamemodify(grammar, ':h'),
  offset_encoding = encoding,
  before_init = function(params)
    params.capabilities.general = { positionEncodings = { encoding } }
  end,
})
check(client_id ~= nil, 'the client did not start')
vim.lsp.buf_attach_client(buf, client_id)

-- The line of the broken reference, and a byte column in it.
local function line(n) return vim.api.nvim_buf_get_lines(buf, n, n + 1, false)[1] end
local function column(n, text) return assert(string.find(line(n), text, 1, true)) - 1 end

-- Diagnostics: the undefined reference Anrde, behind ä and ß on its line.
check(vim.wait(10000, function() return #vim.diagnostic.get(buf) > 0 end, 20), 'no diagnostics')
local found = false
for _, d in ipairs(vim.diagnostic.get(buf)) do
  if d.code == 'undefinierte-regel' then
    found = true
    check(d.lnum == 2, 'undefiniert on line ' .. d.lnum)
    check(d.col == column(2, 'Anrde'), 'undefiniert at column ' .. d.col .. ', not ' .. column(2, 'Anrde'))
    check(d.severity == vim.diagnostic.severity.ERROR, 'undefiniert is no error')
    check(string.find(d.message, 'ANREDE', 1, true) ~= nil, 'no suggestion: ' .. d.message)
  end
end
check(found, 'no diagnostic undefinierte-regel')

local function request(method, params)
  local answers = vim.lsp.buf_request_sync(buf, method, params, 5000)
  check(answers ~= nil and answers[client_id] ~= nil, method .. ': no answer')
  check(answers[client_id].err == nil, method .. ': ' .. vim.inspect(answers[client_id].err))
  return answers[client_id].result
end

-- Definition: from the reference Anrede (after ä and ß) to the rule.
vim.api.nvim_win_set_cursor(0, { 3, column(2, 'Anrede') + 2 })
vim.lsp.buf.definition()
check(vim.wait(5000, function() return vim.api.nvim_win_get_cursor(0)[1] == 6 end, 20),
      'definition: the cursor stayed on line ' .. vim.api.nvim_win_get_cursor(0)[1])
check(vim.api.nvim_win_get_cursor(0)[2] == 0, 'definition: not at the rule name')

-- Hover on the reference.
vim.api.nvim_win_set_cursor(0, { 3, column(2, 'Anrede') + 1 })
local hover = request('textDocument/hover', vim.lsp.util.make_position_params())
check(hover ~= nil and string.find(hover.contents.value, 'Nummer 11', 1, true) ~= nil,
      'hover: ' .. vim.inspect(hover))

-- Completion inside "(": after "(nu" come the variables, NUMERUS first.
vim.api.nvim_win_set_cursor(0, { 3, column(2, '(numerus') + 3 })
local completion = request('textDocument/completion', vim.lsp.util.make_position_params())
local best
for _, item in ipairs(completion.items) do
  if best == nil or item.sortText < best.sortText then best = item end
end
check(best ~= nil and best.label == 'NUMERUS', 'completion: ' .. vim.inspect(best))

-- Rename the rule Anrede to Grüße: its name and the one reference change,
-- the data token ANREDE and the broken Anrde do not.
vim.api.nvim_win_set_cursor(0, { 6, 1 })
vim.lsp.buf.rename('Gr\u{FC}\u{DF}e')
check(vim.wait(5000, function() return line(5) == 'Gr\u{FC}\u{DF}e' end, 20), 'rename: line 6 is ' .. line(5))
check(line(2) == '   {\u{E4}\u{DF}} Gr\u{FC}\u{DF}e (numerus-singular) VERB Anrde : 1 |', 'rename: line 3 is ' .. line(2))
check(line(7) == '   _Frau 1 1 ANREDE 0 0', 'rename: line 8 is ' .. line(7))

vim.lsp.stop_client(client_id)
vim.cmd('qall!')
