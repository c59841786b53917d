# sieve: count the primes below 2,000,000 (cells as a list)
# Multiples are marked from i*i, for i up to 1414.
limit = 2000000
composite = [0] * (limit + 1)
count = 0
i = 2
while i < limit:
    if composite[i] == 0:
        count += 1
        if i <= 1414:
            j = i * i
            while j < limit:
                composite[j] = 1
                j += i
    i += 1
print(count, end=" ")
