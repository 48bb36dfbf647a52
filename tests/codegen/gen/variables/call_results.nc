// A 通用 result of a call goes into a typed place converted (NQ_As), as a 通用 variable does; 变量
// of an integer literal is intptr_t; a number and a 通用 added into a number place go through
// NQ_NumberSum, which stops on text.
函数 take() 通用 {
    返回 "21"
}

函数 twice(整数 n) 整数 {
    返回 n * 2
}

函数 主函数() 整数 {
    数组 s[] = [1.5, 2.5]
    小数 b = 数组弹出(s)
    整数 k = 0
    k = take()
    k = 数组首元素(s) + 1
    输出(twice(take()))
    变量 v = 2000000000
    通用 g = "7"
    整数 n = 6
    整数 m = n + g
    返回 take()
}
