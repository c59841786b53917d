-- recurse: a function that calls itself 300,000 levels deep. Lua 5.4's stack
-- holds at most 1,000,000 slots and overflows between 330,000 and 500,000
-- levels of this function, so it recurses 300,000 levels; compare per level.
local function down(n) if n == 0 then return 0 end return down(n - 1) + 1 end
io.write(down(300000), " ")
