-- count: add 1 to a cell until it reaches 10,000,000 (cells as a table)
local cell = {}
cell[1] = 0
while cell[1] < 10000000 do cell[1] = cell[1] + 1 end
io.write(cell[1], " ")
