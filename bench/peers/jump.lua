-- jump: a loop of 1,000,000 backward jumps
local n = 0
::top::
n = n + 1
if n < 1000000 then goto top end
io.write(n, " ")
