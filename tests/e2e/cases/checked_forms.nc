// Forms the checks accept that once failed in the C++ compiler or returned part of what they say:
// an operator after 返回's parentheses, a method default that reads the object, and values of
// known type passed to typed parameters they convert into. A global that reads one written after
// it takes its value in text order: a later global assigned at the start (a call) has none yet,
// one C++ computes (a literal) has its value.
整数 前值 = 后值 + 1
整数 后值 = 到整数("5")
整数 倍值 = 常值 * 2
整数 常值 = 4

类 行者 {
    属性 整数 步长 = 3
    属性 整数 位置 = 0
    方法 取步长() 整数 {
        返回 步长
    }
    方法 走(整数 n = 步长, 整数 m = 取步长()) 整数 {
        位置 = 位置 + n + m
        返回 位置
    }
    方法 跳(整数 a, 文本 b = "步", 整数 c = -1) 文本 {
        返回 到文本(a) + b + 到文本(c)
    }
}

函数 平方差(整数 x1, 整数 x2) 整数 {
    返回 (x1 - x2) * (x1 - x2)
}

函数 平均(小数 a, 小数 b) 小数 {
    返回 (a + b) / 2
}

函数 选(逻辑 c) 整数 {
    返回 (c) ? 1 : 2
}

函数 翻倍(整数 n) 整数 {
    返回 n * 2
}

函数 一半(小数 n) 小数 {
    返回 n / 2
}

函数 存放(通用 v) 文本 {
    返回 "[" + 到文本(v) + "]"
}

函数 主函数() 整数 {
    输出(平方差(1, 4), 平均(3.0, 4.0), 选(真), 选(假))
    行者 张三
    输出(张三.走())
    输出(张三.走(10))
    张三.步长 = 5
    输出(张三.走(), 张三.跳(1), 张三.跳(2, "x"), 张三.跳(3, "y", 4))
    小数 d = 2.5
    整数 i = 7
    文本 t = "字"
    数组 a[] = [6, "8"]
    输出(翻倍(d), 翻倍(a[0]), 翻倍(a[1]), 一半(i), 存放(t), 存放(i))
    输出(前值, 后值, 倍值, 常值)
    返回 0
}
