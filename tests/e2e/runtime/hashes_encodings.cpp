    // Digests of known inputs: the published test vectors of "abc", the empty text, and a text
    // that is not ASCII (hashed as its UTF-8 bytes).
    const struct {
        const wchar_t* input;
    } digestInputs[] = {{L"abc"}, {L""}, {L"\x4e2d\x6587"}};
    for (const auto& row : digestInputs) {
        PrintedLine(L"MD5 " + std::wstring(row.input)) << NQ_MD5(row.input);
        PrintedLine(L"SHA1 " + std::wstring(row.input)) << NQ_SHA1(row.input);
        PrintedLine(L"SHA256 " + std::wstring(row.input)) << NQ_SHA256(row.input);
        PrintedLine(L"SHA512 " + std::wstring(row.input)) << NQ_SHA512(row.input);
        PrintedLine(L"CRC32 " + std::wstring(row.input)) << (long long)NQ_CRC32(row.input);
    }
    // RFC 2202 / 4231 case 2, and a key longer than the block (hashed first).
    PrintedLine(L"HMAC") << NQ_HMAC_MD5(L"what do ya want for nothing?", L"Jefe")
                  << NQ_HMAC_SHA1(L"what do ya want for nothing?", L"Jefe")
                  << NQ_HMAC_SHA256(L"what do ya want for nothing?", L"Jefe");
    PrintedLine(L"HMAC long key") << NQ_HMAC_SHA256(L"Test Using Larger Than Block-Size Key - Hash Key First",
                                             std::wstring(131, L'\xaa'));

    // A file is hashed in pieces: larger than one piece.
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring file = std::wstring(folder) + L"nq_hash_" + NQ_Str((int)GetCurrentProcessId()) + L".bin";
    NQ_WriteFileByteArray(file, NQ_CreateByteArray(200000, 0x61));
    PrintedLine(L"file digests") << NQ_FileMD5(file) << NQ_FileSHA1(file) << NQ_FileSHA256(file)
                          << NQ_FileMD5(file + L".missing");
    DeleteFileW(file.c_str());

    // Encodings and their round trips.
    const std::wstring mixed = L"a b+c/\x4e2d<&>\"'~";
    PrintedLine(L"URL") << NQ_URLEncode(L"\x4e2d") << NQ_URLEncode(L" ") << NQ_URLEncode(L"a-_.~z!")
                 << NQ_URLDecode(L"%E4%B8%AD+x%2") << (NQ_URLDecode(NQ_URLEncode(mixed)) == mixed);
    PrintedLine(L"Base64") << NQ_Base64Encode(L"") << NQ_Base64Encode(L"f") << NQ_Base64Encode(L"fo")
                    << NQ_Base64Encode(L"foo") << NQ_Base64Encode(L"\x4f60\x597d")
                    << NQ_Base64Decode(L"5L2g\r\n5aW9") << NQ_Base64Decode(L"Zm9v=YmFy")
                    << (NQ_Base64Decode(NQ_Base64Encode(mixed)) == mixed);
    PrintedLine(L"HTML") << NQ_HTMLEncode(L"<a href=\"x\">'&'</a>") << NQ_HTMLEncode(L"\x4e2d\xd83d\xde00")
                  << NQ_HTMLDecode(L"&lt;&#x4E2D;&#20013;&nbsp;&amp;&#x1F600;&bogus;&#xZZ;")
                  << (NQ_HTMLDecode(NQ_HTMLEncode(mixed)) == mixed);
    PrintedLine(L"Hex") << NQ_HexEncode(L"a\x4e2d") << NQ_HexDecode(L"61e4b8ad") << NQ_HexDecode(L"6162zz63");
    PrintedLine(L"Unicode") << NQ_UnicodeEncode(L"a-\x4e2d") << NQ_UnicodeDecode(L"a\\u002D\\u4E2D\\uZZ")
                     << (NQ_UnicodeDecode(NQ_UnicodeEncode(mixed)) == mixed);

    // The legacy ciphers: RC4's published vector, XOR byte by byte; an empty key gives nothing.
    PrintedLine(L"RC4") << NQ_RC4Encrypt(L"Plaintext", L"Key") << NQ_RC4Encrypt(L"x", L"");
    PrintedLine(L"XOR") << NQ_XOREncrypt(L"abc", L"k") << NQ_XOREncrypt(L"\x4e2d", L"\x4e2d") << NQ_XOREncrypt(L"abc", L"");

    // Random keys: the asked length, only letters and digits, two keys differ; UUIDs in form.
    const std::wstring key1 = NQ_GenerateRandomKey(40);
    const std::wstring key2 = NQ_GenerateRandomKey(40);
    bool alphanumeric = true;
    for (wchar_t c : key1 + key2)
        alphanumeric = alphanumeric && c < 0x80 && iswalnum(c);
    PrintedLine(L"random key") << (long long)key1.size() << alphanumeric << (key1 != key2)
                        << (long long)NQ_GenerateRandomKey().size() << NQ_GenerateRandomKey(0);
    const std::wstring uuid = NQ_GenerateUUID();
    const std::wstring bare = NQ_GenerateUUID(false);
    PrintedLine(L"UUID") << (long long)uuid.size() << uuid.substr(8, 1) + uuid.substr(13, 1) + uuid.substr(18, 1) + uuid.substr(23, 1)
                  << (long long)bare.size() << (bare.find(L'-') == std::wstring::npos) << (NQ_ToLower(uuid) == uuid)
                  << (uuid != NQ_GenerateUUID());

    // The registry under HKCU: text and number values, a missing value, the key tree deleted.
    const std::wstring key = L"HKCU\\Software\\NarvoTest_" + NQ_Str((int)GetCurrentProcessId());
    PrintedLine(L"RegWrite") << NQ_RegWrite(key + L"\\Sub", L"name", std::wstring(L"\x503c")) << NQ_RegWrite(key, L"count", 42)
                      << NQ_RegKeyExists(key + L"\\Sub");
    PrintedLine(L"RegRead") << NQ_RegRead(key + L"\\Sub", L"name") << NQ_RegRead(key, L"count")
                     << NQ_RegRead(key, L"missing", L"fallback") << NQ_RegRead(L"HKEY_CURRENT_USER\\" + key.substr(5), L"count");
    PrintedLine(L"RegDelete") << NQ_RegDelete(key, L"count") << NQ_RegRead(key, L"count", L"gone") << NQ_RegDelete(key, L"count")
                       << NQ_RegDelete(key) << NQ_RegKeyExists(key + L"\\Sub") << NQ_RegKeyExists(key);

    // Network state: a host that cannot be resolved gives -1.
    const std::wstring status = NQ_GetNetworkStatus();
    PrintedLine(L"network") << NQ_Ping(L"no-such-host.invalid", 200)
                     << (status == L"\x672a\x8fde\x63a5" || status == L"\x5c40\x57df\x7f51" || status == L"\x62e8\x53f7"
                         || status == L"\x5df2\x8fde\x63a5");
    return 0;
