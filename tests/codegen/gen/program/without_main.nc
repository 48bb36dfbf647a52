// Nothing of this could run: no 主函数 and no window.
整数 次数 = 3
函数 帮助() {
    输出("帮助")
}
