// english
函数 f() {
  x = a -
}
