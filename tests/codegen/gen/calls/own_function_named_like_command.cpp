    _u663e_u793a(std::wstring(L"甲")); // NQ_LINE:10
    intptr_t n = _u5ef6_u65f6(5); // NQ_LINE:11
    NQ_Thread_Sleep(1); // NQ_LINE:12
