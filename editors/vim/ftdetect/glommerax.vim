" GLOMMERAX programs end in .glx; the preprocessor's output (prog.glx,opp)
" is a program too.
autocmd BufRead,BufNewFile *.glx,*.glx\,opp setfiletype glommerax
