// A value of a known type in a place it has no conversion to is refused at its line, naming both
// types; the pairs that convert are accepted.
函数 取通用() 通用 {
    返回 1
}
函数 取字节集() 字节集 {
    字节集 空集
    返回 空集
}
函数 数到文本(整数 n) 文本 {
    返回 n
}
函数 主函数() 整数 {
    整数 n = 2
    小数 d = n
    逻辑 b = n
    文本 t = n
    t = d
    n = t
    字节集 字节 = 取字节集()
    n = 字节
    字节集 又 = 取通用()
    数组 表 = {1, 2}
    通用 g = 表
    g = n
    文本 u = 取通用()
    输出(字节 + 1, 字节 + 字节, 字节 == 字节, {1} + 1, b, 又, u)
    如果 (t) {
        输出(表[t], 表[n])
    }
    返回 0
}
