// A comparison of a widened integer result is printed as a truth value; a window handle 0 is an integer.
函数 主函数() 整数 {
    输出(取磁盘可用空间("C:") > 0)
    输出(取年份("2024-01-01") == 2024, 非 (取磁盘总容量("C:") < 1))
    输出(取磁盘可用空间("C:") / 1024)
    窗口置顶(0)
    关闭窗口(0)
    返回 0
}
