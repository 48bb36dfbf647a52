    // Text: each line is the function, then its result; arrays print their elements.
    NQ_Print(L"StrLen chars, bytes", NQ_StrLen(L"中a"), NQ_StrLen(L"中a", false));
    // One call for each kind of argument; -120 shows whether the sign is counted.
    NQ_Print(L"LengthEx", NQ_LengthEx(3.5), NQ_LengthEx(true), NQ_LengthEx(false), NQ_LengthEx(-120),
             NQ_LengthEx(NQ_Array2D(4)), NQ_LengthEx(std::wstring(L"abc")));
    // The last two starts are the edges: 3 is the length of "abc", -1 lies before it.
    NQ_Print(L"SubStr", NQ_SubStr(L"abcdef", 2, 3), NQ_SubStr(L"abcdef", 4), NQ_SubStr(L"abc", 3),
             NQ_SubStr(L"abc", -1));
    // "c" stands at 2 and 5, so a search from 3 must pass over the first one.
    NQ_Print(L"StrFind", NQ_StrFind(L"abcabc", L"c"), NQ_StrFind(L"abcabc", L"c", 3),
             NQ_StrFind(L"abc", L"B", 0, false), NQ_StrFind(L"abc", L"x"));
    // "bc" stands at 1 and 4, and the 3 of the second call falls between them.
    NQ_Print(L"StrFindLast", NQ_StrFindLast(L"abcabc", L"bc"), NQ_StrFindLast(L"abcabc", L"bc", 3),
             NQ_StrFindLast(L"a", L"x"));
    // "aa" fits into "aaaa" three times with overlap and twice without. An empty search text would
    // match everywhere, so it needs an answer of its own.
    NQ_Print(L"StrFindAll", NQ_StrFindAll(L"aaaa", L"aa"), NQ_StrFindAll(L"abc", L""));
    // Replacing "a" by "aa" ends only if the search goes on behind the inserted text. An empty
    // search text holds the same danger of an endless loop.
    NQ_Print(L"StrReplace", NQ_StrReplace(L"aXbxc", L"x", L"-"), NQ_StrReplace(L"aXbxc", L"x", L"-", true, false),
             NQ_StrReplace(L"aaa", L"a", L"aa"), NQ_StrReplace(L"a-a-a", L"-", L"+", false),
             NQ_StrReplace(L"ab", L"", L"x"), NQ_StrReplaceFirst(L"1.2.3", L".", L""));
    // The brackets show which spaces are left at either end.
    NQ_Print(L"Trim", L"[" + NQ_Trim(L" \t a b \r\n") + L"]", L"[" + NQ_Trim(L" a ", 1) + L"]",
             L"[" + NQ_Trim(L" a ", 2) + L"]", L"[" + NQ_Trim(L" a b ", 3) + L"]", L"[" + NQ_TrimLeft(L"  x ") + L"]");
    // The later texts test where a word begins: after a bracket, an apostrophe, a tab, two spaces
    // or a digit.
    NQ_Print(L"case", NQ_ToUpper(L"aBc"), NQ_ToLower(L"AbC"), NQ_StrCapitalize(L"hello world"),
             NQ_StrTitle(L"hELLO  wORLD"), NQ_StrCapitalize(L"(hello)"),
             NQ_StrCapitalizeWords(L"hello wORLD it's\t(x) 12ab"));
    NQ_Print(L"StrLeft, StrRight", NQ_StrLeft(L"abc", 2), NQ_StrLeft(L"abc", 9), L"[" + NQ_StrLeft(L"abc", 0) + L"]",
             NQ_StrRight(L"abc", 2), NQ_StrRight(L"abc", 9));
    // In the last call the ending is longer than the text, where an unsigned difference of the
    // lengths would wrap round.
    NQ_Print(L"contains, starts, ends", NQ_StrContains(L"Hello", L"ell"), NQ_StrContains(L"Hello", L"ELL"),
             NQ_StrContains(L"Hello", L"ELL", false), NQ_StrStartsWith(L"Hello", L"he", false),
             NQ_StrEndsWith(L"Hello", L"lo"), NQ_StrEndsWith(L"lo", L"Hello"));
    // The cases at the edge are a negative count, a filler of two characters for one free place,
    // an empty filler, and a width below the length of the text.
    NQ_Print(L"Repeat, Pad, Reverse", NQ_StrRepeat(L"ab", 3), L"[" + NQ_StrRepeat(L"ab", -1) + L"]",
             NQ_StrPad(L"7", 2, L"0"), NQ_StrPad(L"7", 2, L"*#", false), L"[" + NQ_StrPad(L"7", 1, L"") + L"]",
             NQ_StrPad(L"abcd", 0, L"0"),
             NQ_StrReverse(L"abc"));
    // Index 3 is one past the end of "abc". 0x1F600 lies above 0xFFFF and takes two UTF-16 units,
    // so its size is printed instead of the character.
    NQ_Print(L"chars", NQ_StrChar(L"abc", 1), L"[" + NQ_StrChar(L"abc", 3) + L"]", NQ_CharCode(L"A"), NQ_CharCode(L""),
             NQ_CodeToChar(20013), L"[" + NQ_CodeToChar(0) + L"]", NQ_CodeToChar(0x1F600).size());
    NQ_Print(L"StrCount", NQ_StrCount(L"aaaa", L"aa"), NQ_StrCount(L"aAa", L"a", false), NQ_StrCount(L"abc", L""));
    // The last "<" has no closing mark after it.
    NQ_Print(L"StrMidT", NQ_StrMidT(L"<a>x<b>y<c", L"<", L">"), NQ_StrMidT(L"[A][b]", L"[", L"]", false));
    // With two "=" in the text the results tell whether the first or the last one divides it.
    // "abc" has none.
    NQ_Print(L"StrLeftT, StrRightT", NQ_StrLeftT(L"key=value=x", L"="), NQ_StrRightT(L"key=value=x", L"="),
             NQ_StrLeftT(L"abc", L"="), L"[" + NQ_StrRightT(L"abc", L"=") + L"]", NQ_StrLeftT(L"aXb", L"x", false));
    NQ_Print(L"StrCompare", NQ_StrCompare(L"a", L"b"), NQ_StrCompare(L"b", L"a"), NQ_StrCompare(L"A", L"a"),
             NQ_StrCompare(L"A", L"a", false));
    // A sign with no digits and an empty text contain no wrong character, yet they are not numbers
    // either.
    NQ_Print(L"IsNumeric", NQ_IsNumeric(L"-12.5"), NQ_IsNumeric(L"+7"), NQ_IsNumeric(L"1.2.3"), NQ_IsNumeric(L"-"),
             NQ_IsNumeric(L""), NQ_IsNumeric(L"12a"));
    // Positions before the start and past the end, a count that runs over the end, and a count of
    // 0.
    NQ_Print(L"StrInsert, StrDelete", NQ_StrInsert(L"ac", 1, L"b"), NQ_StrInsert(L"ac", -5, L"b"),
             NQ_StrInsert(L"ac", 9, L"b"), NQ_StrDelete(L"abcd", 1, 2), NQ_StrDelete(L"abcd", 2, 10),
             NQ_StrDelete(L"abcd", 4), NQ_StrDelete(L"abcd", 0, 0));
    NQ_Print(L"StrIsEmpty", NQ_StrIsEmpty(L" \t\r\n"), NQ_StrIsEmpty(L""), NQ_StrIsEmpty(L" x "));
    // The numbers of placeholders and arguments differ on purpose: three for two values, then six
    // for five. The last call mixes both styles of placeholder.
    NQ_Print(L"StrFormat", NQ_StrFormat(L"%d%%", 5), NQ_StrFormat(L"%s=%f %x", L"pi", 3.14),
             NQ_StrFormat(L"%d%d%d%d%d%d", 1, 2, 3, 4, 5), NQ_StrFormat(L"{0} is %s", L"a"));

    // Mathematics: the faults of division by zero and rounding of negative numbers included.
    NQ_Print(L"Mod", NQ_Mod(7, 3), NQ_Mod(-7, 3), NQ_Mod(7, 0), NQ_Mod(INT_MIN, -1));
    // A fixed seed makes rand() repeat its sequence. Only the range test is printed, not the
    // numbers drawn.
    srand(1);
    bool inRange = true;
    for (int i = 0; i < 200; ++i) {
        const int n = NQ_Random(3, 5);
        // The two calls of NQ_Random(4) are separate draws, each tested against one bound. After a
        // failure && stops further draws, and inRange stays false.
        inRange = inRange && n >= 3 && n <= 5 && NQ_Random(4) >= 0 && NQ_Random(4) <= 4;
    }
    // Bounds in reverse order, a negative and a zero limit, and a range of one number.
    NQ_Print(L"Random", inRange, NQ_Random(5, 2), NQ_Random(-1), NQ_Random(0), NQ_Random(7, 7));
    // The last value is the largest double below 0.5. Adding 0.5 to it rounds to 1.0, so a
    // rounding done as floor(x + 0.5) would give 1 instead of 0.
    NQ_Print(L"Round", NQ_Round(2.5), NQ_Round(-2.5), NQ_Round(-2.4), NQ_Round(0.49999999999999994));
    // Negative fractions tell rounding down from cutting off: the floor of -1.5 is -2, while a
    // cast to int gives -1.
    NQ_Print(L"Floor, Ceil", NQ_Floor(-1.5), NQ_Floor(1.5), NQ_Floor(-2.0), NQ_Ceil(-1.5), NQ_Ceil(1.2), NQ_Ceil(3.0));
    // 2.345 has no exact binary form, so a plain scaling by 100 may land beside the half. The
    // other calls take a negative number of places and 40, far more than a double holds.
    NQ_Print(L"RoundTo", NQ_RoundTo(2.345, 2), NQ_RoundTo(-2.345, 2), NQ_RoundTo(-0.5, 0), NQ_RoundTo(1.25, -3),
             NQ_RoundTo(1.0 / 3.0, 40));
    NQ_Print(L"ToDouble, ToStr rounded", NQ_ToDouble(-2.345, true, 2), NQ_ToStr(-2.345, true, 2),
             NQ_ToStr(-0.005, true, 2), NQ_ToStr(2.5, true, 0));
    // 9000000000 does not fit in 32 bits, and the mixed pairs need a result type that holds either
    // argument.
    NQ_Print(L"Abs, Max, Min", NQ_Abs(-3), NQ_Abs(-2.5), NQ_Abs((long long)-9000000000LL), NQ_Max(2, 7), NQ_Max(2, 7.5),
             NQ_Min((long long)-9000000000LL, 1), NQ_Min(NQ_Any(2.5), 1.0));
    // The last value compares doubles with ==, so it holds only if both agree to the last bit.
    NQ_Print(L"Pow, Sqrt, Log", NQ_Pow(2, 10), NQ_Sqrt(16), NQ_Log(NQ_E), NQ_Log10(1000), NQ_Sin(0), NQ_Cos(0),
             NQ_Atan(1) * 4 == NQ_PI);
    // In binary 12 is 1100 and 10 is 1010, so and, or and xor give 8, 14 and 6. Shifting -16 right
    // by 2 gives -4 if the sign is kept.
    NQ_Print(L"bits", NQ_BitAnd(12, 10), NQ_BitOr(12, 10), NQ_BitXor(12, 10), NQ_BitNot(0), NQ_BitShl(1, 4),
             NQ_BitShr(-16, 2));
    NQ_Array numbers{1, 2, 3, 4};
    // The mean of 1 to 4 is 2.5 and the squared differences add up to 5. Divided by 4 that is
    // 1.25, by 3 about 1.67, so the output shows which divisor is used. The other arrays are
    // mixed, empty, and of one element.
    NQ_Print(L"Variance, StdDev", NQ_Variance(numbers), NQ_StdDev(numbers, 3),
             NQ_Variance(NQ_Array{2.5, L"x", true}, 2), NQ_Variance(NQ_Array()), NQ_StdDev(NQ_Array{5}));

    // Dates and times given as text: the month arithmetic rolls over as the calendar does.
    NQ_Print(L"TimeCalc", NQ_TimeCalc(L"2024-01-31 10:00:00", 1, L"月"), NQ_TimeCalc(L"2024-02-29 00:00:00", 1, L"年"),
             NQ_TimeCalc(L"2024-01-01 00:00:00", -1, L"秒"), NQ_TimeCalc(L"2024-12-31 23:00:00", 90, L"分"),
             NQ_TimeCalc(L"2024-03-01 00:00:00", -1, NQ_UNIT_DAY), NQ_TimeCalc(L"2024-03-01 12:00:00", 5, L"周"),
             NQ_TimeCalc(L"2024-01-15 00:00:00", -13, L"月"));
    // The first two calls differ only in the case of the unit. February 2024 has 29 days, so the
    // span is 30 days or 2592000 seconds. The dates of 1960 lie before the epoch, where time
    // values are negative.
    NQ_Print(L"GetTimeDiff", NQ_GetTimeDiff(L"2024-01-31 00:00:00", L"2024-03-01 00:00:00", L"M"),
             NQ_GetTimeDiff(L"2024-01-31 00:00:00", L"2024-03-01 00:00:00", L"m"),
             NQ_GetTimeDiff(L"2024-01-31 00:00:00", L"2024-03-01 00:00:00"),
             NQ_GetTimeDiff(L"2024-01-01 00:00:00", L"2024-01-01 05:30:00", L"时"),
             NQ_GetTimeDiff(L"2020-06-01 00:00:00", L"2024-01-01 00:00:00", L"year"),
             NQ_GetTimeDiff(L"2024-01-01 00:00:00", L"2024-01-01 00:01:40", L""),
             NQ_GetTimeDiff(L"1960-01-01 00:00:00", L"1960-01-02 00:00:00", L"d"));
    int y, mo, d, h, mi, s;
    NQ_ParseDateTime(L"2024-05-06 07:08:09", y, mo, d, h, mi, s);
    NQ_Print(L"ParseDateTime", y, mo, d, h, mi, s);
    // The same variables are passed again: a date part that this call left unwritten would still
    // read 2024, 5 or 6.
    NQ_ParseDateTime(L"10:30:15", y, mo, d, h, mi, s);
    NQ_Print(L"ParseDateTime time", y, mo, d, h, mi, s);
    NQ_Print(L"parts", NQ_GetYear(L"2024-05-06 07:08:09"), NQ_GetMonth(L"2024-05-06"), NQ_GetDay(L"2024-05-06"),
             NQ_GetHour(L"2024-05-06 07:08:09"), NQ_GetMinute(L"2024-05-06 07:08:09"),
             NQ_GetSecond(L"2024-05-06 07:08:09"));
    // A Monday, a Sunday, and a Wednesday before the epoch, whose negative day number needs care
    // in a remainder.
    NQ_Print(L"GetWeekday", NQ_GetWeekday(L"2024-01-01"), NQ_GetWeekday(L"2024-01-07"), NQ_GetWeekday(L"1969-12-31"));
    // MM and mm differ only in case and must stay apart: the month is 05, the minute 07.
    NQ_Print(L"FormatDateTime", NQ_FormatDateTime(L"2024-05-06 07:08:09", L"YYYY/MM/DD HH:mm:ss"),
             NQ_FormatDateTime(L"2024-05-06 07:08:09", L"DD.MM.YYYY mm"));
    // 1900 is divisible by 100 but not by 400, so it is no leap year; 2000 is one. Month 13 is out
    // of range.
    NQ_Print(L"leap years, month days", NQ_IsLeapYear(2024), NQ_IsLeapYear(1900), NQ_IsLeapYear(2000),
             NQ_GetMonthDays(2024, 2), NQ_GetMonthDays(2023, 2), NQ_GetMonthDays(2024, 13));
    // The last day of a leap year is day 366, and 1 March 2023 is day 31 + 28 + 1 = 60. The two
    // January dates are a Sunday and the Monday after it, where a week may change.
    NQ_Print(L"DayOfYear, WeekOfYear", NQ_GetDayOfYear(2024, 12, 31), NQ_GetDayOfYear(L"2023-03-01"),
             NQ_GetWeekOfYear(L"2024-01-07"), NQ_GetWeekOfYear(L"2024-01-08"));
    // The last pair shows whether a date without a time equals its midnight.
    NQ_Print(L"CompareTime", NQ_CompareTime(L"2024-01-01 00:00:00", L"2024-01-01 00:00:01"),
             NQ_CompareTime(L"2024-01-02", L"2024-01-01 23:59:59"),
             NQ_CompareTime(L"2024-01-01", L"2024-01-01 00:00:00"));
    NQ_Print(L"month, quarter, year days", NQ_GetMonthFirstDay(L"2024-02-15"), NQ_GetMonthLastDay(L"2024-02-15"),
             NQ_GetQuarterFirstDay(L"2024-08-15"), NQ_GetQuarterLastDay(L"2024-08-15"), NQ_GetYearFirstDay(2024),
             NQ_GetYearLastDay(2024));
    // 7 January 2024 is a Sunday: its week starts on the 1st if weeks begin on Monday, on the 7th
    // if on Sunday. The week of 30 December runs into the next year.
    NQ_Print(L"week days", NQ_GetWeekFirstDay(L"2024-01-03"), NQ_GetWeekLastDay(L"2024-01-03"),
             NQ_GetWeekFirstDay(L"2024-01-07"), NQ_GetWeekLastDay(L"2024-12-30"));
    // 29 February exists in 2024 but not in 2023, and hour 24 is one past the last.
    NQ_Print(L"IsValidDate", NQ_IsValidDate(L"2024-02-29 23:59:59"), NQ_IsValidDate(L"2023-02-29"),
             NQ_IsValidDate(L"2024-13-01"), NQ_IsValidDate(L"2024-01-01 24:00:00"), NQ_IsValidDate(L"hello"));
    NQ_Print(L"Quarter, Workday, Weekend", NQ_GetQuarter(L"2024-03-31"), NQ_GetQuarter(L"2024-04-01"),
             NQ_IsWorkday(L"2024-01-05"), NQ_IsWorkday(L"2024-01-06"), NQ_IsWeekend(L"2024-01-07"));
    // 5 January 2024 is a Friday, so one workday on is Monday the 8th, and one back from the 8th
    // is the Friday again. The last call moves by 0 from a Saturday.
    NQ_Print(L"GetWorkday", NQ_GetWorkday(1, L"2024-01-05"), NQ_GetWorkday(5, L"2024-01-01"),
             NQ_GetWorkday(-1, L"2024-01-08"), NQ_GetWorkday(0, L"2024-01-06"));
    // Monday to Monday holds five workdays, or six if both ends count. The second call reverses
    // the range and the third ends on a weekend.
    NQ_Print(L"GetWorkdayCount", NQ_GetWorkdayCount(L"2024-01-01", L"2024-01-08"),
             NQ_GetWorkdayCount(L"2024-01-08", L"2024-01-01"), NQ_GetWorkdayCount(L"2024-01-05", L"2024-01-07"));
    NQ_Print(L"ParseTime", NQ_ParseTime(L"20240115"), NQ_ParseTime(L"hello"), NQ_ParseTime(L"2024-1-5 8:09:10"));
    // In "1/15/2024" the 15 can only be the day. The last two calls give a year of two digits and
    // a month of 0.
    NQ_Print(L"ParseTime forms", NQ_ParseTime(L"2024/01/15"), NQ_ParseTime(L"1/15/2024"), NQ_ParseTime(L"15.01.2024"),
             NQ_ParseTime(L"2024年1月15日"), NQ_ParseTime(L"15 Jan 2024"), NQ_ParseTime(L"Jan 15, 2024"),
             NQ_ParseTime(L"24-01-15"), NQ_ParseTime(L"2024-00-15"));

    // Times relative to now.
    const int now = NQ_GetTimestamp();
    // The clock runs on between taking now and each call, so the offsets keep clear of the next
    // unit: 90 seconds stay under two minutes for another 30.
    NQ_Print(
        L"FriendlyTime past", NQ_FriendlyTime(NQ_TimestampToTime(now - 90)),
        NQ_FriendlyTime(NQ_TimestampToTime(now - 2 * 3600 - 5)), NQ_FriendlyTime(NQ_TimestampToTime(now - 36 * 3600)),
        NQ_FriendlyTime(NQ_TimestampToTime(now - 60 * 3600)), NQ_FriendlyTime(NQ_TimestampToTime(now - 5 * 86400 - 60)),
        NQ_FriendlyTime(NQ_TimestampToTime(now - 15 * 86400)), NQ_FriendlyTime(NQ_TimestampToTime(now - 100 * 86400)),
        NQ_FriendlyTime(NQ_TimestampToTime(now - 800 * 86400)));
    // A future time comes nearer while the test runs, so the extra 30 and 100 seconds keep it
    // above ten minutes and three days.
    NQ_Print(L"FriendlyTime future", NQ_FriendlyTime(NQ_TimestampToTime(now + 600 + 30)),
             NQ_FriendlyTime(NQ_TimestampToTime(now + 3 * 86400 + 100)));
    const std::wstring earlier = NQ_TimestampToTime(now - 3 * 60 - 20);
    // 200 seconds are 3 minutes 20; the second text allows for a tick of the clock. For the older
    // time the detailed form is compared with the plain date and time.
    NQ_Print(L"FriendlyTime detailed",
             NQ_FriendlyTime(earlier, true) == L"3分钟前 (3分20秒)"
                 || NQ_FriendlyTime(earlier, true) == L"3分钟前 (3分21秒)",
             NQ_FriendlyTime(NQ_TimestampToTime(now - 15 * 86400), true) == NQ_TimestampToTime(now - 15 * 86400));
    // The first value goes to text and back, which works only if both directions use the same time
    // zone.
    NQ_Print(L"timestamps", NQ_TimeToTimestamp(NQ_TimestampToTime(1700000000)) == 1700000000,
             NQ_TimeToTimestamp(NQ_GetTime()) - now <= 1);
    NQ_Print(L"today", NQ_GetTime().substr(0, 10) == NQ_GetDate(), NQ_FormatTime(L"YYYY") == NQ_Str(NQ_GetYear()),
             NQ_FormatTime(L"") == NQ_GetTime() || NQ_FormatTime(L"") > NQ_GetTime(), NQ_IsToday(NQ_GetTime()),
             NQ_IsYesterday(NQ_TimeCalc(NQ_GetTime(), -1, L"日")), NQ_IsTomorrow(NQ_TimeCalc(NQ_GetTime(), 1, L"日")),
             NQ_IsToday(NQ_TimeCalc(NQ_GetTime(), 1, L"日")));
    // Someone born on 1 January thirty years ago has had this year's birthday on whatever day the
    // test runs, so the age does not depend on the date.
    NQ_Print(L"age, runtime", NQ_GetAge(NQ_GetYearFirstDay(NQ_GetYear() - 30)), NQ_GetRuntime() >= 0,
             NQ_GetRuntime(L"ms") >= NQ_GetRuntime(L"秒"), NQ_GetStartupTime() > 0,
             NQ_GetWeekday() == NQ_GetWeekday(NQ_GetDate()));
    return 0;
