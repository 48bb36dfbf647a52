    // The byte side of the encoding commands: the generated program hands them the bytes of a
    // code page as std::string and turns their byte results back into text itself.
    auto hex = [](const std::string& bytes) {
        std::wstring text;
        for (unsigned char c : bytes) {
            wchar_t digits[4];
            swprintf(digits, 4, L"%02X ", c);
            text += digits;
        }
        return text;
    };
    const std::wstring text = L"\x6c49" L"A"; // 汉A
    NQ_Print(hex(NQ_UTF16ToUTF8(text)));
    NQ_Print(hex(NQ_UTF16ToGBK(text)));
    NQ_Print(hex(NQ_UTF16ToGB2312(text)));
    NQ_Print(hex(NQ_UTF16ToASCII(text)));
    NQ_Print(hex(NQ_UTF16ToEncode(text)));
    NQ_Print(hex(NQ_UTF16ToEncode(text, 1201)));
    NQ_Print(hex(NQ_UTF16ToEncode(L"\xD83D\xDE00", 12000))); // U+1F600 as UTF-32
    NQ_Print(hex(NQ_UTF16ToEncode(text, 12001)));
    NQ_Print(NQ_EncodeToUTF16(NQ_UTF16ToEncode(L"\xD83D\xDE00", 12001), 12001) == L"\xD83D\xDE00");
    NQ_Print(NQ_EncodeToUTF16(NQ_UTF16ToEncode(text, 1200), 1200) == text);
    NQ_Print(hex(NQ_UTF8ToGBK(NQ_UTF16ToUTF8(text))));
    NQ_Print(hex(NQ_GBKToUTF8(NQ_UTF16ToGBK(text))));
    NQ_Print(NQ_GBKToUTF16(NQ_UTF16ToGBK(text)) == text && NQ_GB2312ToUTF16(NQ_UTF16ToGB2312(text)) == text);
    NQ_Print(NQ_UTF16ToEncode(text, 424242).empty() && NQ_EncodeToUTF16("abc", 424242).empty());
    NQ_Print(NQ_IntToHexWithPrefix(4096) + L" " + NQ_IntToHexWithPrefix(-1));
    // GB2312 bytes of a memory block (编码转换从内存) read as GB2312, by the constant and by GBK.
    char* block = (char*)malloc(4);
    memcpy(block, "\xD6\xD0\xCE\xC4", 4);
    const intptr_t handle = NQ_RegisterMemoryBlock(block, 4);
    NQ_Print(NQ_ByteArrayToTextFromMemory(handle, 4, NQ_ENCODING_GB2312), NQ_ByteArrayToTextFromMemory(handle, 4, 936));
    return 0;
