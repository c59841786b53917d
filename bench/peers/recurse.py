# recurse: a function that calls itself 1,000,000 levels deep
import sys

sys.setrecursionlimit(1000100)


def down(n):
    return 0 if n == 0 else down(n - 1) + 1


print(down(1000000), end=" ")
