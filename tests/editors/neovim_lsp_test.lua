-- Neovim's own client (vim.lsp, 0.7) against glommerax-lsp: opens a program
-- with two mistakes and reads the diagnostics back through vim.diagnostic.
-- Started by neovim_lsp_test.sh, which names the server, the program and
-- where the verdict goes in the environment.
local server = os.getenv('GLOMMERAX_LSP')
local program = os.getenv('GLOMMERAX_PROGRAM')
local verdict = os.getenv('GLOMMERAX_VERDICT')

local function finish(text)
  local file = io.open(verdict, 'w')
  file:write(text .. '\n')
  file:close()
  vim.cmd('qall!')
end

vim.cmd('edit ' .. vim.fn.fnameescape(program))
local buffer = vim.api.nvim_get_current_buf()
local client = vim.lsp.start_client({
  name = 'glommerax',
  cmd = { server },
  root_dir = vim.fn.fnamemodify(program, ':h'),
  init_options = { date = '2020-04-05' },
})
if not client then finish('the client did not start') return end
vim.lsp.buf_attach_client(buffer, client)

local arrived = vim.wait(20000, function() return #vim.diagnostic.get(buffer) >= 2 end, 50)
if not arrived then finish('no diagnostics came') return end

local lines = {}
for _, d in ipairs(vim.diagnostic.get(buffer)) do
  table.insert(lines, string.format('%d:%d-%d %d %s %s', d.lnum, d.col, d.end_col, d.severity,
                                    d.source, d.message))
end
table.sort(lines)
vim.lsp.stop_client(client)
finish(table.concat(lines, '\n'))
