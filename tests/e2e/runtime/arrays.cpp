    // Each line is the function, then its result; arrays print their elements.
    NQ_Print(L"StrSplit", NQ_StrSplit(L"a,b,c,d", L",", 2), NQ_StrSplit(L"a,,b"),
             NQ_StrSplit(L"a,,b", L",", 0, false, true));
    NQ_Print(L"StrSplit options", NQ_StrSplit(L" a ;; b ;", L";", 0, true),
             NQ_StrSplit(L" a ;; b ;", L";", 2, true, true), NQ_StrSplit(L""), NQ_StrSplit(L"abc", L""),
             NQ_StrSplit(L"a--b--", L"--"), NQ_StrSplit(L"x,y", L",", 1));

    // Integer, text and floating-point elements are mixed, so the sort has to order values of
    // different types.
    NQ_Array sorted{3, L"a", 1.5};
    NQ_ArraySort(sorted);
    NQ_Array descending{3, L"a", 1.5, 2, L"b", true, NQ_Any()};
    NQ_ArraySort(descending, false);
    NQ_Array numbers{10, -2, 3.5, 3};
    NQ_ArraySort(numbers);
    NQ_Print(L"ArraySort", sorted, descending, numbers);

    NQ_Array grown{1, 2};
    // Two elements exist, so index 5 lies past the end; the length printed below shows how far
    // this write extends the array.
    NQ_ArraySet(grown, 5, L"x");
    NQ_ArraySet(grown, -1, L"last");
    // Even counted back from a length of six, -9 falls before the first element.
    NQ_ArraySet(grown, -9, L"ignored");
    NQ_Print(L"ArraySet", grown, NQ_ArrayLen(grown));

    NQ_Array items{L"p", L"q", L"r"};
    // Indexes 0 to 2 exist, so 3 is one past the end, read both without and with a default. The
    // out-of-range std::wstring read is compared by type tag, which tells a text result from other
    // kinds of value.
    NQ_Print(L"ArrayGet", NQ_ArrayGet(items, 1), NQ_ArrayGet(items, 3), NQ_ArrayGet(items, 3, NQ_Any(L"d")),
             NQ_ArrayGet(std::wstring(L"xyz"), 2), NQ_ArrayGet(std::wstring(L"xyz"), 5).type == NQ_Any::TypeString,
             NQ_ArrayGet(NQ_Any(L"xyz"), 0), NQ_ArrayGet(NQ_Any(L"xyz"), 7), NQ_ArrayGet(NQ_Any(42), 0));
    NQ_Print(L"ArrayGet3", NQ_ArrayGet3(items, -1, L"none"), NQ_ArrayGet3(items, -4, L"none"),
             NQ_ArrayGet3(items, 0, L"none"));
    NQ_Print(L"ArrayLen", NQ_ArrayLen(items), NQ_ArrayLen(std::wstring(L"中文")), NQ_ArrayLen(NQ_Any(L"abcd")),
             NQ_ArrayLen(NQ_Any(7)));

    NQ_Array stack;
    NQ_ArrayPush(stack, 1);
    NQ_ArrayPush(stack, L"two", 3.5, true);
    NQ_ArrayPush(stack, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
    // Popped in a statement of its own, because the arguments of one call have no fixed order. The
    // pushes add 1, 3 and 10 values, so the length printed below is taken after one of the 14 is
    // gone.
    const NQ_Any popped = NQ_ArrayPop(stack);
    NQ_Array empty;
    NQ_Print(L"Push, Pop", NQ_ArrayLen(stack), popped, NQ_ArrayPop(empty), NQ_ArrayFirst(stack), NQ_ArrayLast(stack),
             NQ_ArrayFirst(empty, L"default"), NQ_ArrayLast(empty));

    NQ_Array removing{0, 1, 2, 3, 4, 5};
    NQ_ArrayRemove(removing, 1, 2);
    // Asks for ten elements from index 3, where only one is left after the first removal.
    NQ_ArrayRemove(removing, 3, 10);
    NQ_ArrayRemove(removing, 9);
    NQ_ArrayRemove(removing, 0, 0);
    NQ_Array inserting{L"b"};
    NQ_ArrayInsert(inserting, 0, L"a");
    // Position 2 equals the length here, so it is the append position; 5 and -1 then lie outside
    // the three elements.
    NQ_ArrayInsert(inserting, 2, L"c");
    NQ_ArrayInsert(inserting, 5, L"x");
    NQ_ArrayInsert(inserting, -1, L"x");
    NQ_Print(L"Remove, Insert", removing, inserting);

    NQ_Print(L"ArrayJoin", NQ_ArrayJoin(NQ_Array{1, 2}, L","), NQ_ArrayJoin(NQ_Array{L"a", L"b", L"c"}, L"-"),
             NQ_ArrayJoin(NQ_Array(), L","));
    // The bounds go past both ends: 3 is the length of items, -5 lies before the start even when
    // counted from the end, and 9 is too large.
    NQ_Print(L"ArraySlice", NQ_ArraySlice(items, 1), NQ_ArraySlice(items, -5, 2), NQ_ArraySlice(items, 3),
             NQ_ArraySlice(items, 1, 9), NQ_ArrayConcat(NQ_Array{1}, NQ_Array{2, 3}));
    // The number 1 is looked up as a number and as text. The partial searches go both ways: "app"
    // lies inside "apple", while "pineapple" only contains it.
    NQ_Array mixed{1, 2.5, L"apple", true};
    NQ_Print(L"ArrayContains", NQ_ArrayContains(mixed, 1), NQ_ArrayContains(mixed, L"1"),
             NQ_ArrayContains(mixed, L"app"), NQ_ArrayContains(mixed, L"app", true),
             NQ_ArrayContains(mixed, L"pineapple", true), NQ_ArrayContains(mixed, 2));
    // In {1, 2, 1} a search that starts at index 1 gives 2 instead of 0.
    NQ_Print(L"ArrayFind", NQ_ArrayFind(mixed, 2.5), NQ_ArrayFind(mixed, L"2.5"), NQ_ArrayFind(NQ_Array{1, 2, 1}, 1, 1),
             NQ_ArrayFind(mixed, L"x"));

    NQ_Array reversed{1, 2, 3};
    NQ_ArrayReverse(reversed);
    NQ_Array swapped{1, 2, 3};
    NQ_ArraySwap(swapped, 0, -1);
    NQ_ArraySwap(swapped, 0, 3);
    // The value 1 appears as integer, text and floating-point, which shows which forms count as
    // duplicates.
    NQ_Array unique{1, L"1", 2, 1.0, 2, L"x"};
    NQ_ArrayUnique(unique);
    NQ_Array filled{1, 2, 3};
    NQ_ArrayFill(filled, L"z");
    NQ_Array counted;
    // There are no elements to overwrite, so the count 2 gives the fill its size.
    NQ_ArrayFill(counted, 0, 2);
    NQ_Print(L"Reverse, Swap, Unique, Fill", reversed, swapped, unique, filled, counted,
             NQ_ArrayCount(NQ_Array{1, L"1", 2}, 1));
    NQ_Array shuffled{1, 2, 3, 4, 5, 6};
    NQ_ArrayShuffle(shuffled);
    NQ_ArrayShuffle(empty);
    // A shuffled order changes between runs; sorting makes the output repeatable and still reveals
    // a lost or doubled element.
    NQ_ArraySort(shuffled);
    NQ_Print(L"Shuffle keeps the elements", shuffled, empty);
    const NQ_Array copy = NQ_ArrayCopy(items);
    NQ_Print(L"Copy, Random", copy, NQ_ArrayContains(items, NQ_ArrayRandom(items)), NQ_ArrayRandom(empty));
    // Counting the text "9" as a number gives a sum of 16.5 and an average of 4.125.
    NQ_Array stats{1, 2.5, L"9", 4};
    NQ_Print(L"Sum, Avg, Max, Min", NQ_ArraySum(stats), NQ_ArrayAvg(stats), NQ_ArrayMax(stats), NQ_ArrayMin(stats),
             NQ_ArraySum(empty), NQ_ArrayAvg(empty), NQ_ArrayMax(empty), NQ_ArrayMin(NQ_Array{-3, -7.5}));

    // Two and three dimensions: reads outside give the default, writes outside are ignored.
    NQ_Array2D grid = NQ_Create2DArray(2, 3, 0);
    NQ_Set2D(grid, 1, 2, L"x");
    NQ_Set2D(grid, 2, 0, L"ignored");
    // This row has one cell where the others have three, so reading (2, 1) or column 2 meets a row
    // that exists but is too short.
    NQ_Add2DRow(grid, NQ_Array{7});
    NQ_Print(L"2D", NQ_Get2DRows(grid), NQ_Get2DCols(grid), NQ_Get2D(grid, 1, 2), NQ_Get2D(grid, 2, 1, L"def"),
             NQ_Get2D(grid, -1, 0), NQ_Get2DRow(grid, 1), NQ_Get2DRow(grid, 9), NQ_Get2DCol(grid, 2),
             NQ_Get2DCol(grid, 0));
    NQ_Set2DRow(grid, 0, NQ_Array{L"r"});
    NQ_Set2DRow(grid, 5, NQ_Array{L"ignored"});
    NQ_Remove2DRow(grid, 1);
    NQ_Remove2DRow(grid, 4);
    NQ_Print2D(grid);
    NQ_Print(L"empty 2D", NQ_Get2DCols(NQ_Array2D()), NQ_Get2DRows(NQ_Create2DArray(-1, 2)));
    NQ_Array3D cube = NQ_Create3DArray(2, 3, 4, 1);
    // The last valid cell in all three dimensions; the next write is one past the first dimension.
    NQ_Set3D(cube, 1, 2, 3, 9);
    NQ_Set3D(cube, 2, 0, 0, 9);
    NQ_Print(L"3D", NQ_Get3DSize(cube, 0), NQ_Get3DSize(cube, 1), NQ_Get3DSize(cube, 2), NQ_Get3DSize(cube, 3),
             NQ_Get3DSize(NQ_Array3D(), 0), NQ_Get3D(cube, 1, 2, 3), NQ_Get3D(cube, 0, 0, 0),
             NQ_Get3D(cube, 0, 3, 0, L"out"));

    // Addresses: the same variable gives the same address, in both forms.
    int value = 5;
    wchar_t decimal[32];
    // The cast matches %llu whatever the pointer size; 20 digits at most fit the buffer.
    swprintf(decimal, 32, L"%llu", (unsigned long long)(uintptr_t)&value);
    // Addresses vary between runs, so only a two-character prefix and comparisons are printed.
    // Matching items[1] needs the array itself to be examined, since a copy would hold its
    // elements elsewhere.
    NQ_Print(L"addresses", NQ_GetAddress(value).substr(0, 2), NQ_GetAddress(value, false) == decimal,
             NQ_GetArrayAddress(NQ_Array()), NQ_GetArrayAddress(items, 3),
             NQ_GetArrayAddress(items, 1) == NQ_GetAddress(items[1]),
             NQ_GetArrayAddress(items) == NQ_GetAddress(items[0]),
             NQ_GetArrayMemorySize(items) == (int)(3 * sizeof(NQ_Any) + sizeof(NQ_Array)));
    return 0;
