" Loads the Vim files of editors/vim into a bare Vim and checks the highlight
" group under every marked character of the shared table. Started by
" vim_highlight_test.sh, which passes the paths in the environment and
" prints the report; the exit status says whether every check held.

let s:failures = []

function! s:Fail(text) abort
  call add(s:failures, a:text)
endfunction

" Which class each syntax group stands for; text in no group is plain, and so
" is a macro body's own text.
let s:classes = {
      \ '': 'plain',
      \ 'glommeraxMacroBody': 'plain',
      \ 'glommeraxMacroDefinition': 'plain',
      \ 'glommeraxKeyword': 'keyword',
      \ 'glommeraxRelation': 'relation',
      \ 'glommeraxNumber': 'number',
      \ 'glommeraxString': 'string',
      \ 'glommeraxMacroString': 'string',
      \ 'glommeraxEscape': 'escape',
      \ 'glommeraxComment': 'comment',
      \ 'glommeraxLabel': 'label',
      \ 'glommeraxDirective': 'directive',
      \ 'glommeraxIncludeMark': 'directive',
      \ 'glommeraxInclude': 'path',
      \ 'glommeraxIncludeEscape': 'escape',
      \ 'glommeraxMacroName': 'macro-name',
      \ 'glommeraxMacroParameter': 'macro-parameter',
      \ 'glommeraxInvalid': 'invalid',
      \ }

" The table: a list of [sample, [[first column, last column, class], ...]].
function! s:ReadCases(path) abort
  let cases = []
  for text in readfile(a:path)
    if text =~# '^line: '
      call add(cases, [text[6:], []])
    elseif text =~# '^ \{6} *\^\+ [a-z-]\+$'
      let first = match(text, '\^') - 6
      let last = matchend(text, '\^\+') - 7
      call add(cases[-1][1], [first, last, matchstr(text, '[a-z-]\+$')])
    elseif text !~# '^\%(#.*\)\=$'
      call s:Fail('unreadable table line: ' . text)
    endif
  endfor
  return cases
endfunction

function! s:Run() abort
  let v:errmsg = ''
  try
    execute 'set runtimepath^=' . fnameescape($GLOMMERAX_VIM_DIR)
    filetype plugin on
    syntax on
    execute 'edit ' . fnameescape($GLOMMERAX_WORK_DIR . '/sample.glx')
  catch
    call s:Fail('loading the Vim files failed: ' . v:exception)
    return
  endtry
  if v:errmsg !=# ''
    call s:Fail('loading the Vim files printed: ' . v:errmsg)
  endif
  if &filetype !=# 'glommerax'
    call s:Fail('a .glx file gets filetype "' . &filetype . '", not glommerax')
  endif
  if &commentstring !=# '// %s'
    call s:Fail('a .glx file comments with "' . &commentstring . '", not "// %s"')
  endif
  if get(b:, 'current_syntax', '') !=# 'glommerax'
    call s:Fail('the glommerax syntax is not loaded for a .glx file')
  endif

  execute 'edit ' . fnameescape($GLOMMERAX_WORK_DIR . '/sample.glx,opp')
  if &filetype !=# 'glommerax'
    call s:Fail('the preprocessed sample.glx,opp gets filetype "' . &filetype . '", not glommerax')
  endif

  let cases = s:ReadCases($GLOMMERAX_CASES)
  call setline(1, map(copy(cases), 'v:val[0]'))
  let checks = 0
  for lnum in range(1, len(cases))
    for [first, last, expected] in cases[lnum - 1][1]
      for col in range(first, last)
        let group = synIDattr(synID(lnum, col + 1, 1), 'name')
        let actual = get(s:classes, group, 'unknown group ' . group)
        let checks += 1
        if actual !=# expected
          call s:Fail(printf('%s | column %d (%s): expected %s, got %s',
                \ cases[lnum - 1][0], col, cases[lnum - 1][0][col], expected, actual))
        endif
      endfor
    endfor
  endfor
  if checks == 0
    call s:Fail('the table holds no checks')
  endif
  call writefile([printf('%d characters checked', checks)], $GLOMMERAX_REPORT, 'a')
endfunction

call s:Run()
call writefile(s:failures, $GLOMMERAX_REPORT, 'a')
if empty(s:failures)
  qall!
endif
cquit!
