    // A 100 x 50 red image, written as a 24-bit BMP file.
    const int width = 100;
    const int height = 50;
    // BMP rows are padded to a multiple of 4 bytes. 300 already is one, but a width of 101 would
    // give 303 and need a padding byte.
    const int stride = width * 3;
    // 54 is the 14-byte file header plus the 40-byte info header, which makes 15054 bytes in all.
    std::vector<unsigned char> file(54 + stride * height, 0);
    BITMAPFILEHEADER* fileHeader = (BITMAPFILEHEADER*)&file[0];
    BITMAPINFOHEADER* info = (BITMAPINFOHEADER*)&file[sizeof(BITMAPFILEHEADER)];
    fileHeader->bfType = 0x4D42;
    fileHeader->bfSize = (DWORD)file.size();
    fileHeader->bfOffBits = 54;
    info->biSize = sizeof(BITMAPINFOHEADER);
    info->biWidth = width;
    info->biHeight = height;
    info->biPlanes = 1;
    info->biBitCount = 24;
    // Pixels are stored blue, green, red, so offset 2 is the red byte.
    for (int i = 0; i < width * height; ++i)
        file[54 + i * 3 + 2] = 255;
    const std::wstring path = L"nq_red.bmp";
    HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    DWORD written = 0;
    WriteFile(out, &file[0], (DWORD)file.size(), &written, NULL);
    CloseHandle(out);

    // The pixel (x, y) of a bitmap as "r,g,b".
    auto pixel = [](HBITMAP bitmap, int x, int y) {
        HDC dc = CreateCompatibleDC(NULL);
        HGDIOBJ old = SelectObject(dc, bitmap);
        COLORREF colour = GetPixel(dc, x, y);
        // The bitmap is taken out before the DC is deleted, since it can be selected into only one
        // DC at a time.
        SelectObject(dc, old);
        DeleteDC(dc);
        return NQ_Str((int)GetRValue(colour)) + L"," + NQ_Str((int)GetGValue(colour)) + L"," + NQ_Str((int)GetBValue(colour));
    };
    auto size = [](HBITMAP bitmap) {
        BITMAP info = {};
        GetObjectW(bitmap, sizeof(info), &info);
        return NQ_Str((int)info.bmWidth) + L"x" + NQ_Str((int)info.bmHeight);
    };

    HBITMAP whole = NQ_LoadImageToBitmap(path);
    NQ_Print(size(whole), pixel(whole, 50, 25));

    // Into 54 x 54: fitted to 50 x 25, drawn at (2, 14) on the dialog colour.
    HBITMAP scaled = NQ_LoadImageToBitmapScaled(path, 54, 54);
    NQ_Print(size(scaled));
    // The image covers x 2 to 51 and y 14 to 38, so only (27, 26) is red here; the others lie in
    // the corner, above and below.
    NQ_Print(pixel(scaled, 0, 0), pixel(scaled, 27, 8), pixel(scaled, 27, 26), pixel(scaled, 27, 45));
    // These four points lie one pixel inside each edge, where scaling could blend in the
    // background.
    NQ_Print(pixel(scaled, 3, 26), pixel(scaled, 50, 26), pixel(scaled, 27, 15), pixel(scaled, 27, 37));

    NQ_Print(NQ_LoadImageToBitmap(L"no such file.png") == NULL, NQ_LoadImageToBitmapScaled(path, 0, 54) == NULL);
    NQ_ShutdownGdiPlus();
    return 0;
