函数 f() {
  a = c ? x
}
