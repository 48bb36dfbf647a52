// english
函数 f() {
  如果 (a { }
}
