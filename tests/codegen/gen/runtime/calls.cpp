// Calls the runtime helpers for hashing, encoding, the registry, byte arrays, the network, dialogs
// and the clipboard one after another. Results travel through a few locals: the digest feeds a
// second hash, the byte array feeds both a print and a file, and the chosen path feeds three later
// calls.
intptr_t _u4e3b_u51fd_u6570() {
    std::wstring _u6458_u8981 = NQ_MD5(std::wstring(L"abc")); // NQ_LINE:2
    // SHA256 takes the MD5 result as its input, not abc itself. The Base64 text is decoded as soon
    // as it is made, so that pair forms a round trip.
    NQ_PrintValues({NQ_ToOutputStr(NQ_SHA256(_u6458_u8981)), NQ_ToOutputStr(NQ_URLEncode(std::wstring(L"中 文"))), NQ_ToOutputStr(NQ_Base64Decode(NQ_Base64Encode(std::wstring(L"你好")))), NQ_ToOutputStr(NQ_HTMLEncode(std::wstring(L"<a>")))}); // NQ_LINE:3
    NQ_PrintValues({NQ_ToOutputStr(NQ_RC4Encrypt(std::wstring(L"内容"), std::wstring(L"密钥"))), NQ_ToOutputStr(NQ_XOREncrypt(std::wstring(L"内容"), std::wstring(L"k"))), NQ_ToOutputStr(NQ_GenerateUUID(false)), NQ_ToOutputStr(NQ_CRC32(std::wstring(L"abc")))}); // NQ_LINE:4
    // The value is read back and then deleted only if the write reports success.
    if (NQ_RegWrite(std::wstring(L"HKCU\\Software\\Narvo"), std::wstring(L"名"), std::wstring(L"值"))) { // NQ_LINE:5
        NQ_Print(NQ_ToOutputStr(NQ_RegRead(std::wstring(L"HKCU\\Software\\Narvo"), std::wstring(L"名"), std::wstring(L"无")))); // NQ_LINE:6
        NQ_RegDelete(std::wstring(L"HKCU\\Software\\Narvo"), L""); // NQ_LINE:7
    }
    NQ_ByteArray _u6570_u636e = NQ_TextToByteArray(std::wstring(L"秘密"), NQ_ENCODING_UTF8); // NQ_LINE:9
    // Both characters of the text take three bytes in UTF-8, so the first 3 of its 6 bytes are
    // exactly one whole character; a count of 4 would cut the second one apart.
    NQ_Print(NQ_ToOutputStr(NQ_ByteArrayToText(NQ_ByteArrayLeft(_u6570_u636e, 3), NQ_ENCODING_UTF8))); // NQ_LINE:10
    NQ_WriteFileByteArray(std::wstring(L"数据.bin"), _u6570_u636e); // NQ_LINE:11
    NQ_PrintValues({NQ_ToOutputStr(NQ_IsNetworkConnected()), NQ_ToOutputStr(NQ_GetNetworkStatus()), NQ_ToOutputStr(NQ_Ping(std::wstring(L"127.0.0.1"), 100))}); // NQ_LINE:12
    std::wstring _u540d_u5b57 = NQ_InputBox(std::wstring(L"名字？"), std::wstring(L"输入"), std::wstring(L"小明")); // NQ_LINE:13
    NQ_InfoBox((std::wstring(L"你好") + _u540d_u5b57), std::wstring(L"问候")); // NQ_LINE:14
    if ((NQ_AskBox(std::wstring(L"继续？"), std::wstring(L"询问")) == 1)) { // NQ_LINE:15
        NQ_WarnBox(_u540d_u5b57, std::wstring(L"警告")); // NQ_LINE:16
    }
    // The filter alternates a label and its pattern with bars between them, here two pairs.
    std::wstring _u8def_u5f84 = NQ_OpenFileDialog(std::wstring(L"打开"), std::wstring(L"文本文件|*.txt|所有文件|*.*")); // NQ_LINE:18
    NQ_MessageBox(NQ_ToOutputStr(_u8def_u5f84), L"\u63D0\u793A"); // NQ_LINE:19
    NQ_PrintValues({NQ_ToOutputStr(NQ_SaveFileDialog(std::wstring(L"保存"), std::wstring(L"文本文件|*.txt"), std::wstring(L"a.txt"))), NQ_ToOutputStr(NQ_SelectDirectoryDialog(std::wstring(L"目录"))), NQ_ToOutputStr(NQ_MultiSelectFileDialog(std::wstring(L"选择"), std::wstring(L"所有文件|*.*")))}); // NQ_LINE:20
    NQ_ErrorBox(_u8def_u5f84, std::wstring(L"错误")); // NQ_LINE:21
    NQ_PrintValues({NQ_ToOutputStr(NQ_ConfirmBox(std::wstring(L"确定？"), std::wstring(L"确认"))), NQ_ToOutputStr(NQ_GetClipboard()), NQ_ToOutputStr(NQ_ClipboardHasText()), NQ_ToOutputStr(NQ_GetClipboardHTML())}); // NQ_LINE:22
    NQ_SetClipboard(_u8def_u5f84); // NQ_LINE:23
    NQ_Print(NQ_ToOutputStr(NQ_GetClipboardText())); // NQ_LINE:24
    NQ_Beep(750, 300); // NQ_LINE:25
    return 0; // NQ_LINE:26
}
