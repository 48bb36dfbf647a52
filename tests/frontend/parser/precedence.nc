函数 f() {
  a = b = 1
  a = a + b * c
  a = a - b - c
  a = a 或 b 且 c
  a = 非 a == b
  a = !a ≠ -b
  a += x % 2 <= 3 并且 y ≥ 4 || z
  a = c ? x : y ? p : q
  a = c ? x = 1 : y
}
