-- sieve: count the primes below 2,000,000 (cells as a table)
-- The table is filled first so that Lua keeps it as an array; GLOMMERAX
-- cells start at 0. Multiples are marked from i*i, for i up to 1414.
local limit = 2000000
local composite = {}
for i = 1, limit do composite[i] = 0 end
local count = 0
local i = 2
while i < limit do
  if composite[i] == 0 then
    count = count + 1
    if i <= 1414 then
      local j = i * i
      while j < limit do composite[j] = 1; j = j + i end
    end
  end
  i = i + 1
end
io.write(count, " ")
