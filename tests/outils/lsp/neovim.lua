-- `filtre-latex lsp` driven by Neovim's own client (0.7), headless:
--   FILTRE_LATEX=… nvim --headless -u NONE -i NONE -n -c "luafile neovim.lua"
-- Exit status 0 when every check passed, 1 at the first that failed, 2 when
-- the watchdog fired.
local ici = vim.fn.fnamemodify(debug.getinfo(1, 'S').source:sub(2), ':p:h')
local programme = os.getenv('FILTRE_LATEX') or 'filtre-latex'

local function termine(code, message)
  io.stderr:write(message .. '\n')
  vim.cmd(code == 0 and 'qall!' or ('cquit ' .. code))
end
local function verifie(condition, quoi)
  if not condition then
    termine(1, 'not ok - ' .. quoi)
    error(quoi)
  end
  io.stderr:write('ok - ' .. quoi .. '\n')
end

local chien = vim.loop.new_timer()
chien:start(60000, 0, vim.schedule_wrap(function() termine(2, 'watchdog: no end after 60 s') end))

local dossier = vim.fn.tempname()
vim.fn.mkdir(dossier, 'p')
local fichier = dossier .. '/editeur.tex'
vim.fn.writefile(vim.fn.readfile(ici .. '/editeur.tex', 'b'), fichier, 'b')
vim.cmd('edit ' .. vim.fn.fnameescape(fichier))
local buf = vim.api.nvim_get_current_buf()

-- Every publication as the server sent it, before Neovim converts it.
local publiees = {}
local defaut = vim.lsp.handlers['textDocument/publishDiagnostics']
local fini, code_sortie = false, nil
local id = vim.lsp.start_client({
  name = 'filtre-latex',
  cmd = { programme, 'lsp' },
  root_dir = dossier,
  init_options = { checkers = 'hunspell', debounce = 0 },
  handlers = {
    ['textDocument/publishDiagnostics'] = function(err, resultat, ctx, config)
      table.insert(publiees, vim.deepcopy(resultat))
      return defaut(err, resultat, ctx, config)
    end,
  },
  on_exit = function(code) fini, code_sortie = true, code end,
})
verifie(id ~= nil, 'the server started')
vim.lsp.buf_attach_client(buf, id)
local client = vim.lsp.get_client_by_id(id)

-- The publication for the buffer's current version (set once didOpen is sent).
local function publication()
  local version, p
  vim.wait(20000, function()
    version = vim.lsp.util.buf_versions[buf]
    for _, x in ipairs(publiees) do if x.version == version then p = x end end
    return p ~= nil
  end, 5)
  verifie(p ~= nil, 'diagnostics published for version ' .. tostring(version))
  publiees = {}
  return p
end

-- The one diagnostic must cover mot on line 3, in UTF-16 and, once Neovim
-- converted it, in bytes.
local function couvre(p, mot)
  local ligne = vim.api.nvim_buf_get_lines(buf, 3, 4, true)[1]
  local octet = ligne:find(mot, 1, true) - 1
  local _, debut = vim.str_utfindex(ligne, octet)
  local _, fin = vim.str_utfindex(ligne, octet + #mot)
  verifie(#p.diagnostics == 1, 'one diagnostic, got ' .. #p.diagnostics)
  local r = p.diagnostics[1].range
  verifie(r.start.line == 3 and r.start.character == debut and r['end'].character == fin,
    string.format('UTF-16 range %d-%d of %s (got %d-%d)', debut, fin, mot, r.start.character, r['end'].character))
  local d = vim.diagnostic.get(buf)[1]
  verifie(d and ligne:sub(d.col + 1, d.end_col) == mot, 'Neovim\'s byte range covers ' .. mot)
  return p.diagnostics[1]
end

local function actions(d)
  local r = client.request_sync('textDocument/codeAction',
    { textDocument = { uri = vim.uri_from_bufnr(buf) }, range = d.range, context = { diagnostics = { d } } }, 10000, buf)
  verifie(r and not r.err and type(r.result) == 'table', 'code actions answered')
  local par_titre = {}
  for _, a in ipairs(r.result) do par_titre[a.title] = a end
  return par_titre
end

local d = couvre(publication(), 'fôte')
verifie(d.range.start.character == 24, 'after an accent and a character outside the BMP: character 24')

-- An incremental change before the word moves its range.
vim.api.nvim_buf_set_text(buf, 3, 0, 3, 0, { 'Très ' })
d = couvre(publication(), 'fôte')
verifie(d.range.start.character == 29, 'the range moved by 5 units')

-- The replacement, applied by Neovim's own code.
local remplace = actions(d)['Replace with “côte”']
verifie(remplace and remplace.edit.documentChanges[1].textDocument.version == vim.lsp.util.buf_versions[buf],
  'a replacement for the buffer\'s version')
vim.lsp.util.apply_workspace_edit(remplace.edit, client.offset_encoding)
verifie(vim.api.nvim_buf_get_lines(buf, 3, 4, true)[1] == "Très L'élève écrit 😀 et une côte ici.", 'the text replaced')
verifie(#publication().diagnostics == 0, 'no diagnostic after the replacement')

-- Add to the word list: the file written, the diagnostics published before the answer.
local ligne = vim.api.nvim_buf_get_lines(buf, 3, 4, true)[1]
vim.api.nvim_buf_set_text(buf, 3, #ligne, 3, #ligne, { ' Encore une fôte.' })
d = couvre(publication(), 'fôte')
local ajoute = actions(d)['Add “fôte” to the word list']
verifie(ajoute and ajoute.command.command == 'filtre-latex.addWord', 'an action adds the word')
local r = client.request_sync('workspace/executeCommand', ajoute.command, 10000, buf)
verifie(r and not r.err, 'the command answered')
verifie(#publiees == 1 and #publiees[1].diagnostics == 0, 'published again, with no diagnostic, before the answer')
local mots = vim.fn.readfile(dossier .. '/.filtre-latex-words.txt')
verifie(#mots == 1 and mots[1] == 'fôte', 'the word list holds the word')

client.stop()
verifie(vim.wait(10000, function() return fini end, 10) and code_sortie == 0, 'the server ended with status 0')
chien:stop()
termine(0, 'all passed')
