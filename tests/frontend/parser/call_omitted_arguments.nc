函数 f() {
  g(a,,b)
  g(,a)
  g(a,)
  g(,)
  g()
}
