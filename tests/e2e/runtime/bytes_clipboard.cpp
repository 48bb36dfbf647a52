    // Runs the runtime's byte arrays, registered memory blocks, raw file access, error log reader
    // and clipboard through normal and out-of-range input, printing a labelled line for each group
    // of calls. Most binary input is written as hex and decoded by bytesOf, which widens the text
    // character by character and so needs plain ASCII. Many lines change something and print the
    // result in the same << chain, so they depend on the calls running from left to right. One
    // data file in a temporary directory is reused by the memory and file groups, and the
    // clipboard groups build on what the previous ones left there.
    const auto bytesOf = [](const char* hex) { return NQ_HexToByteArray(NQ_Str(std::wstring(hex, hex + strlen(hex)))); };

    // Memory blocks: only registered handles are read, written or freed, each block freed once.
    static int released = 0;
    // Counts the frees, so the lines below show at which call a block is given back. The counter
    // is static, which lets the lambda reach it without a capture.
    const auto countRelease = [](void* block) {
        ++released;
        free(block);
    };
    char* block = (char*)malloc(6);
    // The literal is split because "a", "b" and "c" are hex digits and would be read as part of
    // the \xAD escape. The six bytes are one three-byte UTF-8 character and three ASCII letters.
    memcpy(block, "\xE4\xB8\xAD" "abc", 6);
    // The block comes from malloc because countRelease ends in free. From here on it is released
    // through the handle and must not be freed directly.
    const intptr_t handle = NQ_RegisterMemoryBlock(block, 6, countRelease);
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    // The process id keeps runs at the same time from sharing a directory.
    const std::wstring dir = std::wstring(folder) + L"nq_bytes_" + NQ_Str((int)GetCurrentProcessId());
    CreateDirectoryW(dir.c_str(), NULL);
    const std::wstring file = dir + L"\\data.bin";
    // Lengths of 100 and 7 exceed the six registered bytes, while 4 ends exactly after the "a".
    // The counter at the end shows whether reading or writing released the block.
    PrintedLine(L"memory read") << NQ_ByteArrayToTextFromMemory(handle, 6) << NQ_ByteArrayToTextFromMemory(handle, 100)
                         << NQ_ByteArrayToTextFromMemory(handle, 4, CP_UTF8)
                         << NQ_WriteFileFromHandleAndSize(file, handle, 4) << NQ_ReadFileByteArray(file)
                         << NQ_WriteFileFromHandleAndSize(file, handle, 7) << released;
    // The counter is printed after each take, so a second release of the same block would show;
    // the later calls use a handle that is already spent.
    PrintedLine(L"memory take") << NQ_ByteArrayFromMemory(handle, 3) << released << NQ_ByteArrayFromMemory(handle, 3)
                         << released << NQ_ByteArrayToTextFromMemory(handle, 3);
    // The block's old address and the address of a live variable look like plausible pointers but
    // were never given out as handles, so only a lookup of registrations can turn them down.
    PrintedLine(L"unknown handles") << NQ_ByteArrayFromMemory(0, 4) << NQ_ByteArrayFromMemory((intptr_t)block, 4)
                             << NQ_ByteArrayToTextFromMemory((intptr_t)&released, 4) << NQ_WriteFileFromHandleAndSize(file, 999999, 1)
                             << NQ_ReleaseMemoryBlock(handle) << NQ_RegisterMemoryBlock(NULL, 4);
    const intptr_t freed = NQ_RegisterMemoryBlock(malloc(8), 8);
    PrintedLine(L"release") << NQ_ReleaseMemoryBlock(freed) << NQ_ReleaseMemoryBlock(freed);

    // Making, reading and changing bytes; negative indexes count from the end.
    NQ_ByteArray bytes = NQ_CreateByteArray(3, 0x1FF);
    PrintedLine(L"create") << bytes << NQ_CreateByteArray(0) << NQ_ByteArrayLength(bytes) << NQ_ByteArrayIsEmpty(bytes);
    NQ_ByteArrayResize(bytes, 5, 7);
    // With five bytes, -1 is the last and 5 is one past the end; -5 is the first and -6 lies
    // before it. The array stands at both ends of the chain to show it before and after the
    // writes.
    PrintedLine(L"get set") << bytes << NQ_ByteArrayGetByte(bytes, -1) << NQ_ByteArrayGetByte(bytes, 5)
                     << NQ_ByteArraySetByte(bytes, -5, 0x1AB) << NQ_ByteArraySetByte(bytes, -6, 1) << bytes;
    NQ_ByteArrayAppendByte(bytes, 1, 2);
    NQ_ByteArrayAppend(bytes, bytesOf("EE"));
    NQ_ByteArrayInsert(bytes, 1, bytesOf("DD DD"));
    NQ_ByteArrayInsert(bytes, 99, bytesOf("CC"));
    PrintedLine(L"grow") << bytes;
    // Takes out the two DD bytes inserted at index 1. The next call leaves out the count, and 50
    // lies past the end.
    NQ_ByteArrayDelete(bytes, 1, 2);
    NQ_ByteArrayDelete(bytes, 8);
    NQ_ByteArrayDelete(bytes, 50, 1);
    PrintedLine(L"delete") << bytes;
    NQ_ByteArrayClear(bytes);
    PrintedLine(L"clear") << NQ_ByteArrayIsEmpty(bytes);

    // Text in every encoding, back again; 5 guesses UTF-8 or GBK, and the language's code pages work too.
    const std::wstring chinese = L"\x4e2d\x6587" L"a";
    for (int encoding : {CP_UTF8, 1, 2, 3})
        PrintedLine(L"text " + NQ_Str(encoding)) << NQ_TextToByteArray(chinese, encoding)
                                        << NQ_ByteArrayToText(NQ_TextToByteArray(chinese, encoding), encoding);
    // ASCII text only, because the bytes are printed and the ANSI code page differs between
    // systems.
    PrintedLine(L"text 4") << NQ_TextToByteArray(L"ansi", 4) << NQ_ByteArrayToText(NQ_TextToByteArray(L"ansi", 4), 4);
    // The constant of the ANSI page, 0, is the program's ANSI code page, as 4 is; UTF-8 by default.
    const std::wstring accented = L"\xe9t\xe9";
    const NQ_ByteArray ansi = NQ_TextToByteArray(accented, NQ_ENCODING_ANSI);
    // Results are compared, not printed, since the ANSI bytes depend on the system. The second and
    // last comparisons need a code page that is not UTF-8 and contains the accented letter.
    PrintedLine(L"text ansi") << (ansi == NQ_TextToByteArray(accented, 4)) << (ansi != NQ_TextToByteArray(accented))
                              << (NQ_TextToByteArray(accented) == NQ_TextToByteArray(accented, NQ_ENCODING_UTF8))
                              << (NQ_ByteArrayToText(ansi, NQ_ENCODING_ANSI) == accented);
    // EF BB BF is the UTF-8 byte order mark. D6 D0 cannot be UTF-8, because D6 must be followed by
    // a continuation byte and D0 is not one, so the guess has to fall to GBK.
    PrintedLine(L"text guessed") << NQ_ByteArrayToText(bytesOf("EFBBBF E4B8AD"), 5) << NQ_ByteArrayToText(bytesOf("D6D0"), 5)
                          << NQ_TextToByteArray(chinese, NQ_ENCODING_UTF8) << NQ_ByteArrayToText(bytesOf("D6D0"), NQ_ENCODING_GBK);

    // Hexadecimal, Base64 and numbers.
    PrintedLine(L"hex") << NQ_HexToByteArray(L"0x0A:ff") << NQ_HexToByteArray(L"01-02, 0x03\r\n04\t05 6")
                 << NQ_ByteArrayToHex(bytesOf("0AFF10")) << NQ_ByteArrayToHex(bytesOf("0AFF10"), false, L" ")
                 << NQ_ByteArrayToHex(bytesOf("01020304"), true, L":", 2);
    // FB FF splits into the six-bit groups 62, 63 and 60. The first two are where the standard and
    // URL-safe alphabets differ, giving "+/8" against "-_8".
    PrintedLine(L"base64") << NQ_ByteArrayToBase64(bytesOf("FBFF")) << NQ_ByteArrayToBase64(bytesOf("FBFF"), true)
                    << NQ_Base64ToByteArray(L"-_8=") << NQ_Base64ToByteArray(L"+/8=");
    // The same four bytes read as -2 when signed and as 4294967294 when unsigned. The last call
    // below wants two bytes at offset 3, one more than remain.
    NQ_ByteArray numbers = NQ_IntToByteArray(-2, 4);
    PrintedLine(L"int") << numbers << NQ_IntToByteArray(0x0102, 2, true) << NQ_IntToByteArray(1, 9)
                 << NQ_ByteArrayGetInt(numbers, 0) << NQ_ByteArrayGetUInt(numbers, 0) << NQ_ByteArrayGetInt(numbers, 2, 2)
                 << NQ_ByteArrayGetInt(numbers, 1) << NQ_ByteArraySetInt(numbers, 1, 0x0A0B, 2, true) << numbers
                 << NQ_ByteArraySetInt(numbers, 3, 1, 2);
    // 1.5, 0.25 and -2.0 are exact in binary, so they come back unchanged. The array holds exactly
    // one value, so a read at offset 1 runs out of bytes.
    NQ_ByteArray floats = NQ_FloatToByteArray(1.5);
    PrintedLine(L"float") << floats << NQ_FloatToByteArray(-2.0, true, true) << NQ_ByteArrayGetFloat(floats, 0)
                   << NQ_ByteArraySetFloat(floats, 0, 0.25) << NQ_ByteArrayGetFloat(floats, 0)
                   << NQ_ByteArrayGetFloat(NQ_FloatToByteArray(-2.0, true, true), 0, true, true)
                   << NQ_ByteArrayGetFloat(floats, 1) << NQ_ByteArraySetFloat(floats, 0, 1.0, true);

    // Parts, comparison and search.
    const NQ_ByteArray abc = NQ_TextToByteArray(L"abcabc");
    PrintedLine(L"parts") << NQ_ByteArrayMid(abc, 1, 2) << NQ_ByteArrayMid(abc, 4) << NQ_ByteArrayMid(abc, 6)
                   << NQ_ByteArrayLeft(abc, 2) << NQ_ByteArrayRight(abc, 2) << NQ_ByteArrayRight(abc, 10)
                   << NQ_ByteArrayMerge(bytesOf("01"), bytesOf("02")) << NQ_ByteArrayReverse(bytesOf("010203"))
                   << NQ_ByteArrayRepeat(bytesOf("0A0B"), 2) << NQ_ByteArrayCopy(bytesOf("05"));
    // "ab" equals the start of "abc", so in the third comparison only the length can decide.
    PrintedLine(L"compare") << NQ_ByteArrayCompare(NQ_TextToByteArray(L"abc"), NQ_TextToByteArray(L"abd"))
                     << NQ_ByteArrayCompare(NQ_TextToByteArray(L"ABC"), NQ_TextToByteArray(L"abc"), false)
                     << NQ_ByteArrayCompare(NQ_TextToByteArray(L"ab"), NQ_TextToByteArray(L"abc"))
                     << NQ_ByteArrayEquals(abc, NQ_TextToByteArray(L"abcabc"));
    const NQ_ByteArray bc = NQ_TextToByteArray(L"bc");
    // "bc" stands at 1 and 4, so a search from 2 finds 4 and one from 5 has too few bytes left.
    // The last call tests an ending longer than the data.
    PrintedLine(L"find") << NQ_ByteArrayFind(abc, bc) << NQ_ByteArrayFind(abc, bc, 2) << NQ_ByteArrayFind(abc, bc, 0, true)
                  << NQ_ByteArrayFind(abc, bc, 5) << NQ_ByteArrayFind(abc, NQ_ByteArray()) << NQ_ByteArrayContains(abc, bc)
                  << NQ_ByteArrayStartsWith(abc, NQ_TextToByteArray(L"ab")) << NQ_ByteArrayEndsWith(abc, bc)
                  << NQ_ByteArrayEndsWith(bc, abc);
    // Four equal bytes hold a two-byte pattern twice without overlap, at 0 and 2, but three times
    // with overlap, at 0, 1 and 2.
    const NQ_ByteArray aaaa = bytesOf("AAAAAAAA");
    PrintedLine(L"all") << NQ_ByteArrayFindAll(abc, bc) << NQ_ByteArrayFindAll(abc, bc, 1) << NQ_ByteArrayFindAll(abc, NQ_ByteArray())
                 << NQ_ByteArrayCount(aaaa, bytesOf("AAAA")) << NQ_ByteArrayCount(aaaa, bytesOf("AAAA"), true)
                 << NQ_ByteArraySplit(bytesOf("01 00 02 03 00 04"), bytesOf("00"))
                 << NQ_ByteArraySplit(bytesOf("01 00 02 00 04"), bytesOf("00"), 2);
    PrintedLine(L"replace") << NQ_ByteArrayReplace(abc, bc, bytesOf("00")) << NQ_ByteArrayReplace(abc, bc, NQ_ByteArray(), 1);
    NQ_ByteArray filled = NQ_CreateByteArray(4);
    NQ_ByteArrayFill(filled, 0xFF, 1, 2);
    PrintedLine(L"fill trim") << filled << NQ_ByteArrayTrim(filled) << NQ_ByteArrayTrim(bytesOf("2020 41 20"), 0x20);

    // Bit operations: the key repeats; each byte shifts on its own.
    PrintedLine(L"bits") << NQ_ByteArrayXor(bytesOf("0F0F0F"), bytesOf("FF00")) << NQ_ByteArrayXor(bytesOf("0F"), NQ_ByteArray())
                  << NQ_ByteArrayAnd(bytesOf("FF0F"), 0x3C) << NQ_ByteArrayOr(bytesOf("0100"), bytesOf("10"))
                  << NQ_ByteArrayNot(bytesOf("00F0")) << NQ_ByteArrayShiftLeft(bytesOf("81"), 1)
                  << NQ_ByteArrayShiftRight(bytesOf("81"), 9) << NQ_ByteArrayXor(abc, abc);

    // Digests, the container, random bytes, arrays.
    const NQ_ByteArray three = NQ_TextToByteArray(L"abc");
    PrintedLine(L"digests") << NQ_ByteArrayCRC32(three) << NQ_ByteArrayMD5(three) << NQ_ByteArraySHA1(three)
                     << (NQ_ByteArraySHA256(three) == NQ_ToUpper(NQ_SHA256(L"abc")))
                     << (NQ_ByteArraySHA512(three) == NQ_ToUpper(NQ_SHA512(L"abc")));
    // zlib's format; the container of earlier programs is still read; anything else is no data.
    const NQ_ByteArray packed = NQ_ByteArrayCompress(three);
    // The first literal is a whole stream for "abc", ending in zlib's four-byte checksum; the
    // second is the same stream without its last five bytes.
    PrintedLine(L"zlib") << packed << NQ_ByteArrayDecompress(packed) << NQ_ByteArrayDecompress(NQ_ByteArrayCompress(NQ_ByteArray()))
                  << NQ_ByteArrayDecompress(bytesOf("789C4B4C4A0600024D0127")) << NQ_ByteArrayDecompress(bytesOf("789C4B4C4A06"))
                  << NQ_ByteArrayDecompress(bytesOf("0102"));
    const NQ_ByteArray long1 = NQ_ByteArrayRepeat(three, 5000);
    // The data is 15000 bytes of one repeated pattern, so it packs very small. Unpacking with 10
    // as second argument must still give all of it.
    const NQ_ByteArray longPacked = NQ_ByteArrayCompress(long1, 9);
    PrintedLine(L"zlib long") << (NQ_ByteArrayLength(longPacked) < 200) << (NQ_ByteArrayDecompress(longPacked) == long1)
                       << (NQ_ByteArrayDecompress(longPacked, 10) == long1);
    // After the four-byte marker comes a little-endian length: 3 matches the three bytes that
    // follow, the second input stops inside the length, and the third announces 9 bytes but has
    // one.
    PrintedLine(L"container") << NQ_ByteArrayDecompress(bytesOf("4E51434D 03000000 616263"))
                       << NQ_ByteArrayDecompress(bytesOf("4E51434D01")) << NQ_ByteArrayDecompress(bytesOf("4E51434D 09000000 01"));
    const NQ_ByteArray random1 = NQ_RandomByteArray(32);
    // Random contents cannot be printed repeatably, so only the length and the difference between
    // two draws are shown.
    PrintedLine(L"random") << NQ_ByteArrayLength(random1) << (random1 != NQ_RandomByteArray(32)) << NQ_RandomByteArray(0);
    NQ_Array values;
    values.push_back(NQ_Any(1));
    values.push_back(NQ_Any(256 + 2));
    values.push_back(NQ_Any(L"255"));
    PrintedLine(L"arrays") << NQ_ByteArrayToArray(bytesOf("00FF")) << NQ_ArrayToByteArray(values);

    // Files as raw bytes.
    PrintedLine(L"files") << NQ_WriteFileByteArray(file, bytesOf("01020304")) << NQ_WriteFileByteArray(file, bytesOf("05"), 1)
                   << NQ_ReadFileByteArray(file) << NQ_ReadFileByteArray(file, 1, 2) << NQ_ReadFileByteArray(file, 3)
                   << NQ_ReadFileByteArray(file, 9) << NQ_ReadFileByteArray(dir + L"\\missing.bin")
                   << NQ_WriteFileFromMemory(file, NQ_ByteArray()) << NQ_WriteFileFromMemory(file, bytesOf("AA"), L"UTF8", false)
                   << NQ_ReadFileByteArray(file) << NQ_WriteFileFromMemory(file, bytesOf("BB")) << NQ_ReadFileByteArray(file);

    // The error log beside the program: level-2 records are read, others skipped, a length of 0
    // ends the reading. Records are written here as a writer of the log writes them.
    const std::wstring logPath = NQ_CombinePath(NQ_GetAppDir(), L"NQerror.log");
    // Needs a program directory without a log, which is why the log written below is deleted at
    // the end of this group.
    PrintedLine(L"no log") << NQ_ReadErrorLog();
    // Builds one record: a four-byte little-endian length, then a three-byte mark, the level as a
    // raw byte, eight filler bytes and the scrambled text in Base64. The length counts what
    // follows it, not itself.
    const auto record = [](int level, const std::string& text, const char* mark) {
        std::string scrambled;
        for (size_t i = 0; i < text.size(); ++i) {
            const unsigned char plain = (unsigned char)(text[i] ^ "NQLogFmt1"[i % 8]);
            // Rotates the byte left by three bits: 0x81 gives 0x40C, which the cast cuts to 0x0C.
            // A reader has to undo the rotation before the XOR.
            scrambled += (char)((plain << 3) | (plain >> 5));
        }
        const std::wstring base64 = NQ_Base64EncodeBytes((const unsigned char*)scrambled.data(), scrambled.size(), false);
        std::string payload = std::string(mark, 3) + (char)level + "hinthint" + std::string(base64.begin(), base64.end());
        std::string length(4, '\0');
        NQ_PutInteger((unsigned char*)&length[0], payload.size(), 4, false);
        return length + payload;
    };
    // The unwanted records stand between wanted ones, so the reader must step over each by its
    // length to reach "second". The handwritten record has only five bytes, too few for the
    // filler, and its explicit size of 9 is needed because the zero bytes would otherwise end the
    // literal.
    const std::string log = record(2, "\xE7\xAC\xAC\xE4\xB8\x80", "NQE") + record(1, "skipped", "NQE")
                            + record(2, "no mark", "XYZ") + std::string("\x05\x00\x00\x00NQE\x02x", 9)
                            + record(2, "second", "NQE") + std::string(4, '\0') + record(2, "after the end", "NQE");
    NQ_WriteFileByteArray(logPath, NQ_ByteArray((const unsigned char*)log.data(), log.size()));
    PrintedLine(L"error log") << NQ_ReadErrorLog();
    // The length reads as 2147483647 while three bytes follow, so it has to be checked against the
    // data that is really there.
    NQ_WriteFileByteArray(logPath, bytesOf("FFFFFF7F 4E5145"));
    PrintedLine(L"oversized record") << NQ_ReadErrorLog();
    DeleteFileW(logPath.c_str());

    // The clipboard of the display the program runs on.
    PrintedLine(L"clipboard text") << NQ_SetClipboardText(chinese) << NQ_GetClipboardText() << NQ_ClipboardHasText()
                            << NQ_ClipboardHasFiles();
    PrintedLine(L"clipboard HTML") << NQ_SetClipboardHTML(L"<b>\x4e2d</b>", L"plain") << NQ_GetClipboardText();
    const std::wstring document = NQ_GetClipboardHTML();
    // The offsets in the clipboard's HTML header count UTF-8 bytes, not wide characters, and the
    // Chinese character takes three bytes, so the fragment is cut from the encoded form.
    const NQ_ByteArray documentBytes = NQ_TextToByteArray(document);
    const std::string utf8(documentBytes.data.begin(), documentBytes.data.end());
    // 14 is the length of the label "StartFragment:"; atoi then reads the digits and stops at the
    // line's end. The 12 and 8 below skip their labels the same way.
    const size_t start = (size_t)atoi(utf8.c_str() + utf8.find("StartFragment:") + 14);
    const size_t end = (size_t)atoi(utf8.c_str() + utf8.find("EndFragment:") + 12);
    PrintedLine(L"HTML fragment") << NQ_ByteArrayToText(NQ_TextToByteArray(document.substr(0, 11)))
                           << NQ_ByteArrayToText(NQ_ByteArrayMid(documentBytes, (intptr_t)start, (intptr_t)(end - start)))
                           << (utf8.size() == (size_t)atoi(utf8.c_str() + utf8.find("EndHTML:") + 8));
    NQ_Array paths;
    paths.push_back(NQ_Any(1));
    PrintedLine(L"clipboard files") << NQ_SetClipboardFiles(paths) << NQ_SetClipboardFiles(NQ_Array());
    // The number stays in the array, so the setter now meets real paths mixed with a non-text
    // entry and an empty one.
    paths.push_back(NQ_Any(L"C:\\a.txt"));
    paths.push_back(NQ_Any(L""));
    paths.push_back(NQ_Any(L"C:\\\x4e2d.txt"));
    PrintedLine(L"clipboard files") << NQ_SetClipboardFiles(paths) << NQ_ClipboardHasFiles() << NQ_GetClipboardFiles();
    // A 2 by 1 bitmap file: one red and one blue pixel.
    const std::wstring image = dir + L"\\image.bmp";
    // The size 0x3E is 62: 54 header bytes and one row of 8. Pixels are stored blue, green, red,
    // and two 3-byte pixels need two bytes of padding to reach a multiple of four.
    NQ_WriteFileByteArray(image, bytesOf("424D 3E000000 00000000 36000000 28000000 02000000 01000000 0100 1800 00000000"
                                         "08000000 00000000 00000000 00000000 00000000 0000FF FF0000 0000"));
    const bool imageSet = NQ_SetClipboardImage(image);
    const std::wstring copied = NQ_GetClipboardImage();
    // Offset 18 of a bitmap file holds the width, 2 for this image.
    PrintedLine(L"clipboard image") << imageSet << NQ_ClipboardHasImage() << NQ_ByteArrayLeft(NQ_ReadFileByteArray(copied), 2)
                             << NQ_ByteArrayGetInt(NQ_ReadFileByteArray(copied), 18) << NQ_SetClipboardImage(L"")
                             << NQ_SetClipboardImage(dir + L"\\missing.bmp");
    // The image comes back as the path of a file, which is deleted here once its bytes have been
    // read.
    DeleteFileW(copied.c_str());
    PrintedLine(L"clipboard clear") << NQ_ClearClipboard() << NQ_ClipboardHasText() << NQ_GetClipboardText()
                             << NQ_GetClipboardHTML() << NQ_GetClipboardImage() << NQ_StartClipboardMonitor();
    // The files go first, because RemoveDirectoryW removes only an empty directory.
    DeleteFileW(file.c_str());
    DeleteFileW(image.c_str());
    RemoveDirectoryW(dir.c_str());
    return 0;
