" Vim compiler file for GLOMMERAX programs: :compiler glommerax, then :make
" checks the current file with glommerax-check and fills the quickfix list.
" Set g:glommerax_check_date (YYYY-MM-DD) to check against another day.
if exists("current_compiler")
  finish
endif
let current_compiler = "glommerax"

if exists(":CompilerSet") != 2
  command -nargs=* CompilerSet setlocal <args>
endif

" --color=never: the one-line form that errorformat reads, also where :make
" runs the check on a terminal.
if exists("g:glommerax_check_date")
  execute "CompilerSet makeprg=glommerax-check\\ --color=never\\ %:S\\ --for\\ " . g:glommerax_check_date
else
  CompilerSet makeprg=glommerax-check\ --color=never\ %:S
endif
CompilerSet errorformat=%f:%l:%c:\ %trror:\ %m,%f:%l:%c:\ %tarning:\ %m,%f:%l:%c:\ %tote:\ %m
