// Calls methods on a user class object and on runtime HTTP, COM, timer and JSON objects, all but
// the request's result target being locals. The timer must be started before it is stopped,
// because starting yields the id used later.
intptr_t _u4e3b_u51fd_u6570() {
    NQ_User__u5b66_u751f_t _u5f20_u4e09; // NQ_LINE:12
    _u5f20_u4e09._u8bf4_u8bdd(std::wstring(L"你好")); // NQ_LINE:13
    _u5f20_u4e09._u5531_u6b4c(); // NQ_LINE:14
    NQ_HttpClass _u7f51; // NQ_LINE:15
    _u7f51.setHeader(std::wstring(L"a"), std::wstring(L"b")); // NQ_LINE:16
    _u7f51; // NQ_LINE:17
    _u7f51.setHeader(, std::wstring(L"b")); // NQ_LINE:18
    _u7f51.setHeader(std::wstring(L"a")); // NQ_LINE:19
    _u7f51.requestA(std::wstring(L"GET"), std::wstring(L"u"), &(_u7ed3_u679c)); // NQ_LINE:20
    NQ_ComObject _u5bf9_u8c61; // NQ_LINE:21
    // The setter follows the value's type: true, 3.5 and 7 each get a typed setter, while the text
    // "7" goes through setProperty and stays a string.
    _u5bf9_u8c61.setPropertyBool(std::wstring(L"a"), true); // NQ_LINE:22
    _u5bf9_u8c61.setPropertyDouble(std::wstring(L"a"), 3.5); // NQ_LINE:23
    _u5bf9_u8c61.setPropertyInt(std::wstring(L"a"), 7); // NQ_LINE:24
    _u5bf9_u8c61.setProperty(std::wstring(L"a"), std::wstring(L"7")); // NQ_LINE:25
    _u5bf9_u8c61.setProperty(std::wstring(L"a"), _u5f20_u4e09); // NQ_LINE:26
    NQ_TimerClass _u949f; // NQ_LINE:27
    // Keep this id: the later stop copies only integer-typed entries into the list it hands to the
    // timer.
    intptr_t id = _u949f.start(100, [=](){ _u5230_u70b9(); }); // NQ_LINE:28
    _u949f.stop(); // NQ_LINE:29
    ([](NQ_TimerClass& __t, const std::vector<NQ_Any>& __a){std::vector<intptr_t> __v;__v.reserve(__a.size());for(const auto& __e:__a){if(__e.type==NQ_Any::TypeInt)__v.push_back(static_cast<intptr_t>(__e.intVal));}__t.stop(__v);})(_u949f,id); // NQ_LINE:30
    NQ_JsonClass _u8868; // NQ_LINE:31
    _u8868.setString(std::wstring(L"a"), std::wstring(L"b")); // NQ_LINE:32
    _u8868.setString(std::wstring(L"a"), std::wstring(L"b")); // NQ_LINE:33
    return 0; // NQ_LINE:34
}
