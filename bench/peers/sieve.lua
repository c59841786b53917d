-- sieve: count the primes below 2,000,000 (cells as a table)
local limit = 2000000
local composite = {}
for i = 1, limit do composite[i] = 0 end
local count = 0
local i = 2
while i < limit do
  if composite[i] == 0 then
    count = count + 1
    local j = i * i
    while j < limit do composite[j] = 1; j = j + i end
  end
  i = i + 1
end
io.write(count, " ")
