...
intptr_t _u4e3b_u51fd_u6570() {
    std::vector<NQ_Any> s = std::vector<NQ_Any>{NQ_Any(1.5), NQ_Any(2.5)}; // NQ_LINE:13
    double b = NQ_As<double>(NQ_ArrayPop(s)); // NQ_LINE:14
    intptr_t k = 0; // NQ_LINE:15
    // Taking the target from decltype(k) keeps the conversion in step with the declaration of k.
    k = NQ_As<NQ_Plain<decltype(k)>>(take()); // NQ_LINE:16
    k = NQ_As<NQ_Plain<decltype(k)>>(NQ_NumberSum<NQ_Plain<decltype(k)>>(NQ_ArrayFirst(s), 1, 17)); // NQ_LINE:17
    NQ_Print(NQ_ToOutputStr(twice(NQ_As<intptr_t>(take())))); // NQ_LINE:18
    // The explicit intptr_t fixes what auto deduces; the bare literal would give int.
    auto v = intptr_t(2000000000); // NQ_LINE:19
    NQ_Any g = std::wstring(L"7"); // NQ_LINE:20
    intptr_t n = 6; // NQ_LINE:21
    // The 22 repeats the line marker.
    intptr_t m = NQ_As<intptr_t>(NQ_NumberSum<intptr_t>(n, g, 22)); // NQ_LINE:22
    return NQ_As<intptr_t>(take()); // NQ_LINE:23
}
