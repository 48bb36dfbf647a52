    // Colour text, as COLORREF numbers 0x00BBGGRR: "#RGB" with blanks, "#RRGGBB", six digits
    // without "#", a decimal, a hexadecimal COLORREF (blue), "#" with five digits (black).
    NQ_Print((int)NQ_ParseColorStr(L" #f00 "), (int)RGB(255, 0, 0));
    NQ_Print((int)NQ_ParseColorStr(L"#4169E1"), (int)RGB(0x41, 0x69, 0xE1));
    NQ_Print((int)NQ_ParseColorStr(L"00FF00"), (int)RGB(0, 255, 0));
    NQ_Print((int)NQ_ParseColorStr(L"255"));
    NQ_Print((int)NQ_ParseColorStr(L"0xFF0000"), (int)RGB(0, 0, 255));
    NQ_Print((int)NQ_ParseColorStr(L"#12345"));

    return 0;
