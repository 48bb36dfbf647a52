// english
函数 f() {
  x = 1
