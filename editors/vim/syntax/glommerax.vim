" Vim syntax file
" Language:    GLOMMERAX
" Filenames:   *.glx
"
" A keyword, a relation, a number or a label counts only where it starts a
" token: at the line's start or after a character that cannot be part of a
" name. Name characters are '0' to 'z', '!', '$', ',', '.' and the byte 0xA7;
" a keyword followed by one of them is part of a name (STOP; and STOPx are
" names, STOP- is STOP). The preprocessor's directives act everywhere, in
" strings and comments too, so they are highlighted there as well.

if exists("b:current_syntax")
  finish
endif

let s:cpo_save = &cpo
set cpo&vim

syn case match

" After the line's start or a non-name character, perhaps with a number
" between: a number may be followed directly by a keyword or a relation.
let s:start = '\%(\%(^\|[^0-z!$,.\xa7]\)\d*\)\@16<='
let s:end = '[0-z!$,.\xa7]\@!'

let s:keywords = 'STOP RETURN GOTO GOSUB IF THEN ELSE UNLESS PROVIDED WHILE DO'
      \ . ' REPEAT UNTIL ADD TO SUB FROM MOD BY DIV MUL WITH NAND COPY READ'
      \ . ' WRITE CHAR INTEGER DECLARE AS CELL INDIRECT'
execute 'syn match glommeraxKeyword "' . s:start . '\%('
      \ . join(split(s:keywords), '\|') . '\)' . s:end . '"'

" Relations stand after a blank, or directly after a number (5>= 3).
execute 'syn match glommeraxRelation "\%([ \t]\|\%(^\|[^0-z!$,.\xa7]\)\d\+\)\@16<='
      \ . '\%(>=\|<=\|<>\|=\|<\|>\)' . s:end . '"'

execute 'syn match glommeraxNumber "\%(^\|[^0-z!$,.\xa7]\)\@1<=\d\+"'

execute 'syn match glommeraxLabel "' . s:start . 'LINE[ \t]\+\d\+[ \t]*:' . s:end . '"'

" Strings hold the two escapes, end at their closing quote, and are cut by a
" comment or the line's end.
syn match glommeraxEscape contained +\\[\\"]+
syn region glommeraxString start=+"+ skip=+\\[\\"]+ end=+"+ end=+//+me=s-1 end=+$+
      \ contains=glommeraxEscape,@glommeraxDirectives

syn region glommeraxComment start=+//+ end=+$+ contains=@glommeraxDirectives

" Directives: ## and one character; anything else after ## is an error.
syn cluster glommeraxDirectives contains=glommeraxInvalid,glommeraxDirective,glommeraxInclude,glommeraxMacroDefinition
syn match glommeraxInvalid "##.\="
syn match glommeraxDirective "##[$_i{}.~@]"
" ##<path. includes a file: the path ends at a lone full stop, and "..",
" "\.", "\\" and "//" are its escapes.
syn match glommeraxInclude "##<\%(\\[\\.]\|//\|\.\.\|[^.]\)*\.\=" contains=glommeraxIncludeMark,glommeraxIncludeEscape
syn match glommeraxIncludeMark contained "##<"
syn match glommeraxIncludeMark contained "\."
syn match glommeraxIncludeEscape contained "\\[\\.]\|//\|\.\."

" ##:NAME BODY defines a macro; the body is program text in which the
" argument forms #0, #1..n, #" and #' and the escape ##,# stand.
syn region glommeraxMacroDefinition matchgroup=glommeraxDirective start="##:" end="$"
      \ contains=glommeraxMacroName,glommeraxMacroBody keepend
syn match glommeraxMacroName contained "\%(##:\)\@3<=[^ ]\+"
syn cluster glommeraxMacroBodyItems contains=glommeraxKeyword,glommeraxRelation,glommeraxNumber,glommeraxLabel,glommeraxComment
syn cluster glommeraxMacroBodyItems add=@glommeraxDirectives,glommeraxMacroParameter,glommeraxMacroString
syn match glommeraxMacroBody contained " .*" contains=@glommeraxMacroBodyItems
syn match glommeraxMacroParameter contained +#["']\%(#\d\+\%(\.\.n\)\=\)\=\|#\d\+\%(\.\.n\)\=\|##,#+
syn region glommeraxMacroString contained start=+"+ skip=+\\[\\"]+ end=+"+ end=+//+me=s-1 end=+$+
      \ contains=glommeraxEscape,glommeraxMacroParameter,@glommeraxDirectives

hi def link glommeraxKeyword Statement
hi def link glommeraxRelation Operator
hi def link glommeraxNumber Number
hi def link glommeraxLabel Label
hi def link glommeraxString String
hi def link glommeraxMacroString String
hi def link glommeraxEscape SpecialChar
hi def link glommeraxComment Comment
hi def link glommeraxDirective PreProc
hi def link glommeraxIncludeMark PreProc
hi def link glommeraxInclude String
hi def link glommeraxIncludeEscape SpecialChar
hi def link glommeraxMacroName Macro
hi def link glommeraxMacroParameter Identifier
hi def link glommeraxInvalid Error

let b:current_syntax = "glommerax"

let &cpo = s:cpo_save
unlet s:cpo_save
