    // Arguments of one call are evaluated in no fixed order: a write and a read stay apart.
    // The memory commands' pointer chains and writes, on memory of this process opened as another
    // process would be: every access goes through ReadProcessMemory / WriteProcessMemory.
    struct Target {
        int32_t number;
        int64_t wide;
        int16_t shortNumber;
        uint8_t byte;
        double decimal;
        wchar_t text[16];
        uint8_t bytes[4];
    };
    static Target target = {};
    static Target* level2 = &target;
    static Target** level1 = &level2;
    const intptr_t process = NQ_内存_打开进程((intptr_t)GetCurrentProcessId());
    const intptr_t base = (intptr_t)&target;
    NQ_Print(NQ_内存_写整数(process, base, -123456), NQ_内存_写长整数(process, base + 8, 9000000000LL),
             NQ_内存_写短整数(process, base + 16, -2), NQ_内存_写字节(process, base + 18, 300));
    NQ_Print(NQ_内存_写小数(process, base + 24, 2.5), NQ_内存_写文本(process, base + 32, L"\x4e2d\x6587"),
             NQ_内存_写字节集(process, base + 64, std::vector<uint8_t>{1, 2, 3}));
    NQ_Print((long long)target.number, (long long)target.wide, (int)target.shortNumber, (int)target.byte, target.decimal);
    NQ_Print(std::wstring(target.text), (int)target.bytes[0] + target.bytes[1] + target.bytes[2]);

    // Offsets: the pointer at the address is read, then the offset added; a written 0 counts.
    const intptr_t chain = (intptr_t)&level1;
    NQ_Print(NQ_内存_读整数(process, chain, 0, 0), NQ_内存_读长整数(process, chain, 0, 8), NQ_内存_读短整数(process, chain, 0, 16),
             NQ_内存_读字节(process, chain, 0, 18), NQ_内存_读小数(process, chain, 0, 24));
    NQ_Print(NQ_内存_读文本(process, chain, 256, 0, 32), NQ_内存_读文本(process, base + 32, 1));
    NQ_Print(NQ_ByteArray(NQ_内存_读字节集(process, chain, 3, 0, 64)));
    NQ_Print(NQ_内存_写整数(process, chain, 77, 0, 0));
    NQ_Print((long long)target.number);
    // One level too many: the number at the end is no pointer.
    NQ_Print(NQ_内存_读整数(process, chain, 0, 0, 0), NQ_内存_写整数(process, chain, 1, 0, 0, 0));
    NQ_Print(NQ_内存_读字节集(process, 16, 4).size(), NQ_内存_写字节集(process, base, std::vector<uint8_t>()));
    NQ_Print(NQ_内存_关闭(process));
    NQ_Print(NQ_内存_关闭(process), NQ_内存_读整数(process, base), NQ_内存_写整数(process, base, 1), NQ_内存_打开进程(0));
    return 0;
