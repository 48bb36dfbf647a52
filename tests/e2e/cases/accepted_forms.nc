// Forms the checks accept that must build and print what they say: classes with a parameterised
// 构造 and members of classes declared later, a window handle 0, comparisons of 64-bit results,
// closing a window, the ANSI code page and zlib, and the program's own functions named like
// commands.
类 学生 {
    属性 文本 名字
    属性 整数 年龄
    方法 构造(文本 n, 整数 a) {
        名字 = n
        年龄 = a
    }
}

类 班级 {
    属性 老师 班主任
    属性 整数 人数 = 3
    方法 说明() 文本 {
        返回 班主任.姓名 + 到文本(人数)
    }
    方法 新老师(文本 n) 老师 {
        老师 t
        t.姓名 = n
        返回 t
    }
}

类 老师 {
    属性 文本 姓名 = "王"
}

函数 显示(文本 t) {
    输出("自己的显示：" + t)
}

函数 延时(整数 毫秒) 整数 {
    返回 毫秒 * 2
}

函数 主函数() 整数 {
    学生 张三 = 学生("张三", 18)
    学生 李四
    输出(张三.名字, 张三.年龄, 李四.年龄)
    班级 一班
    输出(一班.说明(), 一班.新老师("李").姓名)

    窗口置顶(0)
    关闭窗口(0)
    输出(取窗口标题(0), 取磁盘可用空间("C:") > 0, 取磁盘总容量("C:") < 0)

    整数 窗 = 创建窗口("子窗", 200, 100)
    窗口显示("子窗")
    输出(窗口可见("子窗"))
    关闭窗口(窗)
    输出(窗口可见("子窗"))

    字节集 原文 = 文本到字节集("été", #编码_UTF8)
    输出(取字节集长度(原文), 取字节集长度(文本到字节集("été", #编码_ANSI)), 字节集到文本(文本到字节集("été", #编码_ANSI), #编码_ANSI))
    字节集 压缩后 = 字节集压缩(文本到字节集("abc", #编码_UTF8))
    输出(字节集到十六进制(压缩后), 字节集到文本(字节集解压(压缩后), #编码_UTF8), 取字节集长度(字节集解压(原文)))
    显示("甲")
    输出(延时(5))
    返回 0
}
