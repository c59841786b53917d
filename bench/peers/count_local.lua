-- count: add 1 to a local variable until it reaches 10,000,000
local n = 0
while n < 10000000 do n = n + 1 end
io.write(n, " ")
