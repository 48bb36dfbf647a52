// A default naming an earlier parameter takes that argument again, never a variable of the caller.
函数 框(整数 宽, 整数 高 = 宽) 整数 {
    返回 宽 * 高
}

函数 标(文本 名, 文本 全 = 到文本(名)) 文本 {
    返回 全
}

函数 主函数() 整数 {
    整数 宽 = 7
    文本 名 = "变量"
    输出(框(3))
    输出(框(3, 4))
    输出(标("参数"))
    返回 宽
}
