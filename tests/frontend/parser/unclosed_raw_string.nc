函数 f() {
    变量 a = r"(abc
}
