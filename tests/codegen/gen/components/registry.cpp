void _u4e3b_u51fd_u6570() {
    auto a = hwnd_btn; // NQ_LINE:2
    auto b = hwnd_btn_1; // NQ_LINE:3
    auto c = hwnd_btn_2; // NQ_LINE:4
    auto d = hwnd_btn_2; // NQ_LINE:5
    auto e = hwnd_u63d0_u793a_u6807_u7b7e; // NQ_LINE:6
    auto f = hwnd_u63d0_u793a_u6807_u7b7e; // NQ_LINE:7
    auto g = hwnd_ctrl_6; // NQ_LINE:8
    auto h = hwnd_ctrl_6; // NQ_LINE:9
    auto i = _u5f39_u7c27; // NQ_LINE:10
    auto j = hwnd_u6309_u94ae12; // NQ_LINE:11
    auto k = hwnd_uff4f_uff4b; // NQ_LINE:12
    auto l = g_hWndMain; // NQ_LINE:13
    auto m = g_hWndMain; // NQ_LINE:14
}
