    // Conversions to text: 15 significant digits, rounding to a number of decimals.
    NQ_Print(NQ_Str(0.1 + 0.2));
    NQ_Print(NQ_Str(3.14));
    NQ_Print(NQ_ToStr(2.345, true, 2));
    NQ_Print(NQ_ToStr(2.0, true));
    NQ_Print(NQ_ToStr(2.345, false, 2));
    NQ_Print(NQ_ToDouble(L"2.345", true, 2));
    NQ_Print(NQ_ToStr(true));
    NQ_Print(NQ_ToStr((unsigned long long)18446744073709551615ULL));
    NQ_Print(NQ_ToInt(std::wstring(L"12abc")));
    NQ_Print(NQ_ToLongLong(std::wstring(L"-9000000000")));
    NQ_Print(NQ_ToInt(NQ_Any(L"9000000000")), NQ_ToInt(NQ_Any(2.9)), NQ_ToDouble(NQ_Any(L"0.5")), NQ_ToLongLong(NQ_Any(true)));

    // The member operators keep the value's type: TypeString 3, TypeDouble 2, TypeInt 1.
    NQ_Any text = NQ_Any(3) + NQ_Any(L"a");
    NQ_Any decimal = NQ_Any(3) + NQ_Any(2.5);
    NQ_Any quotient = NQ_Any(7) / NQ_Any(0);
    NQ_Print((int)text.type, text);
    NQ_Print((int)decimal.type, decimal);
    NQ_Print((int)quotient.type, quotient);
    // A decimal on either side computes in decimals, whole numbers in integers.
    NQ_Print(5 + NQ_Any(2), NQ_Any(2) * 1.5, 10 / NQ_Any(0), std::wstring(L"n=") + NQ_Any(4));
    NQ_Print(NQ_Any(2.5) * 2, NQ_Any(2.5) + 1, NQ_Any(2.5) / (long long)2, 5 / NQ_Any(2.5), 7 / NQ_Any(2));
    // Division by zero gives 0 in decimals too.
    NQ_Print(NQ_Any(2.5) / 0, 5 / NQ_Any(0.0), NQ_Any(-2.5) / (long long)0, (long long)5 / NQ_Any(0.0));
    // A truth value joined to text reads as 输出 writes it.
    std::wstring joined = std::wstring(L"b=") + true;
    joined += false;
    NQ_Print(joined + L"," + (false + std::wstring(L"!")));

    // 64-bit integers and the integer types of Win32 calls.
    NQ_Any big((intptr_t)9000000000LL);
    NQ_Print(big, big.toInt() + 1);
    NQ_Print(NQ_Any((DWORD)5), NQ_Any((size_t)6), NQ_Any((long)-7), NQ_Any((unsigned int)8));

    // Byte arrays, arrays of every dimension, the empty value, Chinese text.
    NQ_ByteArray bytes;
    bytes.append(0x0A);
    bytes.append(0xFF);
    NQ_Print(bytes);
    NQ_Print(NQ_ByteArray());
    NQ_Print(std::vector<NQ_Any>{1, L"a", true, NQ_Any(), 2.5});
    NQ_Print(std::vector<std::wstring>{L"x", L"y"});
    NQ_Print(NQ_Array2D());
    NQ_Print(NQ_Array2D{{1, L"x"}, {2.5, true}});
    NQ_Array3D cube{{{1, 2}, {3}}, {{L"z"}}};
    NQ_Print(cube);
    NQ_Print(NQ_ToOutputStr(cube));
    NQ_Print(NQ_Any());
    NQ_Print(std::wstring(L"\x4e2d\x6587") + L" " + NQ_Str(false));
    NQ_Print(std::string("utf-8 \xe6\x96\x87\xe6\x9c\xac"));
    return 0;
