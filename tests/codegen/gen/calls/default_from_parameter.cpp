intptr_t _u4e3b_u51fd_u6570() {
    intptr_t _u5bbd = 7; // NQ_LINE:11
    std::wstring _u540d = std::wstring(L"变量"); // NQ_LINE:12
    NQ_Print(NQ_ToOutputStr(_u6846(3, 3))); // NQ_LINE:13
    NQ_Print(NQ_ToOutputStr(_u6846(3, 4))); // NQ_LINE:14
    NQ_Print(NQ_ToOutputStr(_u6807(std::wstring(L"参数"), NQ_ToStr((std::wstring(L"参数")))))); // NQ_LINE:15
    return _u5bbd; // NQ_LINE:16
