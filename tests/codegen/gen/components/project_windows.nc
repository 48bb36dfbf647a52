函数 主函数() {
    变量 a = 按钮1
    变量 b = 设置.ok
    变量 c = ok
    变量 d = 设置
    变量 e = 水平弹簧1
    变量 f = 共用
    变量 g = 设置.共用
    主窗口.按钮1.标题 = "好"
    变量 h = 主窗口.按钮1.标题
    设置.showModal()
    设置.showModal(主窗口)
    设置.switchTo()
    设置.setOpacity(128)
    设置.setTopMost()
    设置.sendText("你好")
    变量 v = 设置.isVisible()
    设置.close()
}
