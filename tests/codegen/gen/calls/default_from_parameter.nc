// A default naming an earlier parameter takes that argument again, never a variable of the caller.
函数 框(整数 宽, 整数 高 = 宽) 整数 {
    返回 宽 * 高
}

函数 主函数() 整数 {
    整数 宽 = 7
    输出(框(3))
    输出(框(3, 4))
    返回 宽
}
