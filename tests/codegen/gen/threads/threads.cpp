// Starts threads, pool tasks and hotkey handlers from lambdas, and joins the threads through their
// handles. Plain arguments sit inside the closure, while socket objects are moved to the heap
// first.
intptr_t _u4e3b_u51fd_u6570() {
    NQ_TcpClass _u7532; // NQ_LINE:14
    NQ_TcpClass _u4e59; // NQ_LINE:15
    intptr_t h = NQ_Thread_Start([=](){ _u5de5_u4f5c(1, 2); }); // NQ_LINE:16
    // A shared pointer keeps the closure copyable, as std::function requires, even if the object
    // can only be moved. It also keeps the object alive after this scope ends, and the task moves
    // the object out when it runs.
    intptr_t k = ([&]() -> intptr_t { std::shared_ptr<NQ_TcpClass> __nq_sp_0 = std::make_shared<NQ_TcpClass>(std::move(_u7532)); std::shared_ptr<NQ_TcpClass> __nq_sp_1 = std::make_shared<NQ_TcpClass>(std::move(_u4e59)); return NQ_Thread_Start([__nq_sp_0, __nq_sp_1](){ _u6536(std::move(*__nq_sp_0), std::move(*__nq_sp_1)); });  })(); // NQ_LINE:17
    intptr_t m = ([&]() -> intptr_t { std::shared_ptr<NQ_TcpClass> __nq_sp_0 = std::make_shared<NQ_TcpClass>(std::move(_u7532)); return NQ_Thread_Start([=](){ _u6df7(std::move(*__nq_sp_0), h); });  })(); // NQ_LINE:18
    intptr_t p = NQ_Thread_Start(_u5de5_u4f5c); // NQ_LINE:19
    NQ_ThreadPool_Submit(1, [=](){ _u5de5_u4f5c(1, 2); }); // NQ_LINE:20
    ([&]() -> bool { std::shared_ptr<NQ_TcpClass> __nq_sp_0 = std::make_shared<NQ_TcpClass>(std::move(_u7532)); std::shared_ptr<NQ_TcpClass> __nq_sp_1 = std::make_shared<NQ_TcpClass>(std::move(_u4e59)); return NQ_ThreadPool_Submit(1, [__nq_sp_0, __nq_sp_1](){ _u6536(std::move(*__nq_sp_0), std::move(*__nq_sp_1)); });  })(); // NQ_LINE:21
    // Handles are boxed here, so the next statement unboxes integers and doubles into intptr_t and
    // drops zeros before joining.
    std::vector<NQ_Any> hs = std::vector<NQ_Any>{NQ_Any(h), NQ_Any(k)}; // NQ_LINE:22
    { std::vector<intptr_t> __handles; __handles.reserve(hs.size()); for (const auto& __h : hs) { intptr_t __val = 0; if (__h.type == NQ_Any::TypeInt) __val = static_cast<intptr_t>(__h.intVal); else if (__h.type == NQ_Any::TypeDouble) __val = static_cast<intptr_t>(__h.doubleVal); if (__val != 0) __handles.push_back(__val); } NQ_Thread_JoinAll(__handles); }; // NQ_LINE:23
    NQ_Thread_JoinAll(hs, 1); // NQ_LINE:24
    NQ_Hotkey_RegisterGlobal(1, 2, [=](){ _u6309_u952e(); }); // NQ_LINE:25
    NQ_Hotkey_RegisterLocal(1, 2, [=](){ _u6309_u952e(); }); // NQ_LINE:26
    return 0; // NQ_LINE:27
}
