# count: add 1 to a cell until it reaches 10,000,000 (cells as a list)
cell = [0] * 2
while cell[1] < 10000000:
    cell[1] += 1
print(cell[1], end=" ")
