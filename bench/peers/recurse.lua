-- recurse: as deep as Lua's own stack allows (it stops well short of 1,000,000)
local function down(n) if n == 0 then return 0 end return down(n - 1) + 1 end
io.write(down(150000), " ")
