// Dates and times of generated programs, exchanged as text: "YYYY-MM-DD HH:MM:SS" for a date-time
// and "YYYY-MM-DD" for a date, in local time. Weekdays run from 1 (Monday) to 7 (Sunday). Unit
// words are the characters of the unit constants: 秒 分 时 日 月 年.
//
// Calendar arithmetic (differences, adding units, weekdays) counts days on the proleptic
// Gregorian calendar, so it neither depends on the time zone nor stops at 1970; only the
// conversions to and from timestamps go through the C library's local time.
// NQ_RUNTIME_SECTION: date-time

struct NQ_DateTimeParts {
    // One moment split into calendar fields, with month and day counted from 1. Nothing here
    // enforces ranges: a parsed text can leave zeros or oversized values, and the functions that
    // turn parts into days or seconds roll those over.
    int year, month, day, hour, minute, second;
};

// Days since 1970-01-01 of a date; months and days outside their range roll over.
static long long NQ_DaysFromCivil(long long y, long long m, long long d) {
    // Moves whole years out of the month before anything else, so callers may pass any month.
    // Month 13 of 2023 becomes January 2024, and month 0 of 2024 becomes December 2023; the
    // separate negative branch is needed because C++ division rounds toward zero.
    y += (m - 1) >= 0 ? (m - 1) / 12 : -((12 - m) / 12);
    m = ((m - 1) % 12 + 12) % 12 + 1;
    // The year is counted from March, so January and February belong to the year before. That puts
    // the leap day at the very end, where it cannot shift the months that follow it.
    y -= m <= 2;
    // A 400-year era has a fixed 146097 days. Subtracting 399 first makes the division round down
    // for negative years: year -1 falls in era -1 with yoe 399, which keeps yoe within 0 to 399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    // Days before the month in a year that starts in March: 0 for March, 31 for April, 306 for
    // January.
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the era is 4 and doe is 135080, so 584388 + 135080 - 719468 gives day 0. The
    // day is added last and unchecked, which is what lets February 31 of 2024 come out as March 2.
    return era * 146097 + doe - 719468 + (d - 1);
}

// Inverse of NQ_DaysFromCivil, using the same March-based year and 400-year eras. The two must
// keep the same 719468 offset, or dates would shift on a round trip.
static void NQ_CivilFromDays(long long z, int& year, int& month, int& day) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    // Takes the leap days out of the day count before dividing by 365. For day 0, doe is 135080,
    // and (135080 - 92 + 3 - 0) / 365 gives year 369 of the era.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    day = (int)(doy - (153 * mp + 2) / 5 + 1);
    // mp counts months from March as 0, so 10 and 11 are January and February. Those two belong to
    // the next calendar year, hence the 1 added to the year below.
    month = (int)(mp < 10 ? mp + 3 : mp - 9);
    year = (int)(yoe + era * 400 + (month <= 2));
}

// Division rounding down, where plain C++ division rounds toward zero; b must be positive.
// NQ_FloorDiv(-1, 86400) is -1, so the second before 1970 belongs to the day before.
static long long NQ_FloorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Seconds since 1970-01-01 00:00:00 on a calendar without time zones or clock changes. Use it for
// comparing and for arithmetic; it differs from a real timestamp by the local offset, which only
// NQ_PartsTimestamp takes into account.
static long long NQ_PartsSeconds(const NQ_DateTimeParts& t) {
    return NQ_DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600LL + t.minute * 60LL + t.second;
}

// Splits with a floored day, so the rest lies within 0 to 86399 for negative input too. -1 gives
// day -1 and 86399 seconds, which is 1969-12-31 23:59:59. Passing NQ_PartsSeconds through here
// also brings overflowing fields back into range.
static NQ_DateTimeParts NQ_PartsFromSeconds(long long seconds) {
    NQ_DateTimeParts t;
    const long long days = NQ_FloorDiv(seconds, 86400);
    const long long rest = seconds - days * 86400;
    NQ_CivilFromDays(days, t.year, t.month, t.day);
    t.hour = (int)(rest / 3600);
    t.minute = (int)(rest / 60 % 60);
    t.second = (int)(rest % 60);
    return t;
}

static NQ_DateTimeParts NQ_PartsFromTm(const struct tm& local) {
    // struct tm counts years from 1900 and months from 0; NQ_PartsTimestamp undoes the same two
    // offsets.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

// localtime_s, not localtime: programs call this from their own threads too.
static NQ_DateTimeParts NQ_PartsFromTimestamp(long long timestamp) {
    const time_t value = (time_t)timestamp;
    struct tm local = {};
    // A timestamp localtime_s refuses gives the start of 1970, so callers get a printable date and
    // no error.
    if (localtime_s(&local, &value) != 0)
        return {1970, 1, 1, 0, 0, 0};
    return NQ_PartsFromTm(local);
}

static NQ_DateTimeParts NQ_Now() { return NQ_PartsFromTimestamp((long long)time(NULL)); }

static long long NQ_PartsTimestamp(const NQ_DateTimeParts& t) {
    struct tm local = {};
    local.tm_year = t.year - 1900;
    local.tm_mon = t.month - 1;
    local.tm_mday = t.day;
    local.tm_hour = t.hour;
    local.tm_min = t.minute;
    local.tm_sec = t.second;
    // -1 lets mktime decide whether summer time applies on that date. A 0 would read summer times
    // as standard time and move them by the clock change.
    local.tm_isdst = -1;
    // The fields are taken as local time and mktime rolls overflowing ones over. It returns -1 for
    // a time it cannot represent, and that value reaches the caller as it is.
    return (long long)mktime(&local);
}

static std::wstring NQ_DateTimeText(const NQ_DateTimeParts& t) {
    wchar_t buffer[64];
    swprintf(buffer, 64, L"%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buffer;
}

static std::wstring NQ_DateText(int year, int month, int day) {
    wchar_t buffer[48];
    swprintf(buffer, 48, L"%04d-%02d-%02d", year, month, day);
    return buffer;
}

static std::wstring NQ_DateTextOfDays(long long days) {
    int year, month, day;
    NQ_CivilFromDays(days, year, month, day);
    return NQ_DateText(year, month, day);
}

static std::wstring NQ_TwoDigits(int n) { return NQ_FormatNumber(L"%02d", n); }

// The search resumes behind the inserted value, so a value that contains the token is not replaced
// again. The token must not be empty, because an empty one is found at each position and the loop
// would not end.
static void NQ_ReplaceAll(std::wstring& text, const std::wstring& token, const std::wstring& value) {
    for (size_t pos = text.find(token); pos != std::wstring::npos; pos = text.find(token, pos + value.size()))
        text.replace(pos, token.size(), value);
}

// The tokens YYYY, MM (month), DD, HH, mm (minute) and ss, replaced in this order; an empty
// format is the date-time text.
static std::wstring NQ_ApplyTimeFormat(const NQ_DateTimeParts& t, const std::wstring& format) {
    if (format.empty())
        return NQ_DateTimeText(t);
    std::wstring text(format);
    // Matching is case sensitive, which keeps MM (month) apart from mm (minute). The inserted
    // values are numbers, so a later token cannot match inside one: "YYYYMMDD" turns into
    // "20240105" step by step. Letters of the format that happen to spell a token are replaced as
    // well.
    NQ_ReplaceAll(text, L"YYYY", NQ_FormatNumber(L"%04d", t.year));
    NQ_ReplaceAll(text, L"MM", NQ_TwoDigits(t.month));
    NQ_ReplaceAll(text, L"DD", NQ_TwoDigits(t.day));
    NQ_ReplaceAll(text, L"HH", NQ_TwoDigits(t.hour));
    NQ_ReplaceAll(text, L"mm", NQ_TwoDigits(t.minute));
    NQ_ReplaceAll(text, L"ss", NQ_TwoDigits(t.second));
    return text;
}

// A date-time, a date, or a time alone ("10:30:00", read into hour, minute and second); what is
// not read stays 0.
void NQ_ParseDateTime(const std::wstring& text, int& year, int& month, int& day, int& hour, int& minute, int& second) {
    // swscanf leaves the fields it does not reach untouched, so they need a value first. NQ_Parse
    // depends on this, as it passes in uninitialised parts.
    year = month = day = hour = minute = second = 0;
    const int read = swscanf(text.c_str(), L"%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second);
    // Two numbers joined by a dash are enough to call it a date. "2024-01-15" reads three and
    // keeps midnight; "2024-01" reads two and leaves the day 0.
    if (read >= 2)
        return;
    int h = 0, m = 0, s = 0;
    // "10:30:00" stops the first scan at the colon with 10 stored as the year, so read is 1 and
    // this second scan decides. A lone "2024" gives 1 in both scans and stays a year.
    if (swscanf(text.c_str(), L"%d:%d:%d", &h, &m, &s) >= 2 || read <= 0) {
        // Removes the hour that the date scan had put into the year.
        year = 0;
        hour = h;
        minute = m;
        second = s;
    }
}

// Does not validate: unreadable text gives all zeros, and "2024-13-01" keeps month 13. Callers
// that need a real date have to test it, as NQ_IsValidDate does.
static NQ_DateTimeParts NQ_Parse(const std::wstring& text) {
    NQ_DateTimeParts t;
    NQ_ParseDateTime(text, t.year, t.month, t.day, t.hour, t.minute, t.second);
    return t;
}

// Drops the time of day, so two moments on one date give the same number.
static long long NQ_PartsDays(const NQ_DateTimeParts& t) { return NQ_DaysFromCivil(t.year, t.month, t.day); }

// 1 Monday .. 7 Sunday; 1970-01-01 was a Thursday.
static int NQ_WeekdayOfDays(long long days) { return (int)(((days + 3) % 7 + 7) % 7) + 1; }

std::wstring NQ_GetTime() { return NQ_DateTimeText(NQ_Now()); }
// Reads the clock once, so year, month and day belong to the same moment even at midnight.
std::wstring NQ_GetDate() {
    const NQ_DateTimeParts now = NQ_Now();
    return NQ_DateText(now.year, now.month, now.day);
}
// Timestamps are 长整数: 64 bits on every build, so dates after 2038-01-19 03:14:07 are right.
long long NQ_GetTimestamp() { return (long long)time(NULL); }
std::wstring NQ_FormatTime(const std::wstring& format) { return NQ_ApplyTimeFormat(NQ_Now(), format); }

// These six getters each read the clock anew, so values gathered with several calls can straddle a
// change of hour or day. One NQ_GetTime call gives a set that belongs together.
intptr_t NQ_GetYear() { return NQ_Now().year; }
intptr_t NQ_GetMonth() { return NQ_Now().month; }
intptr_t NQ_GetDay() { return NQ_Now().day; }
intptr_t NQ_GetHour() { return NQ_Now().hour; }
intptr_t NQ_GetMinute() { return NQ_Now().minute; }
intptr_t NQ_GetSecond() { return NQ_Now().second; }
// These return the field as it was read, without a range check. A part the text lacks is 0: the
// hour of "2024-01-15" and the year of "10:30:00" are both 0.
intptr_t NQ_GetYear(const std::wstring& dateTime) { return NQ_Parse(dateTime).year; }
intptr_t NQ_GetMonth(const std::wstring& dateTime) { return NQ_Parse(dateTime).month; }
intptr_t NQ_GetDay(const std::wstring& dateTime) { return NQ_Parse(dateTime).day; }
intptr_t NQ_GetHour(const std::wstring& dateTime) { return NQ_Parse(dateTime).hour; }
intptr_t NQ_GetMinute(const std::wstring& dateTime) { return NQ_Parse(dateTime).minute; }
intptr_t NQ_GetSecond(const std::wstring& dateTime) { return NQ_Parse(dateTime).second; }

intptr_t NQ_GetWeekday() { return NQ_WeekdayOfDays(NQ_PartsDays(NQ_Now())); }
// 2024-01-15 is day 19737, and (19737 + 3) % 7 is 0, which gives 1 for Monday.
intptr_t NQ_GetWeekday(const std::wstring& dateTime) { return NQ_WeekdayOfDays(NQ_PartsDays(NQ_Parse(dateTime))); }

std::wstring NQ_TimestampToTime(long long timestamp) { return NQ_DateTimeText(NQ_PartsFromTimestamp(timestamp)); }
// The text is read as local time, matching what NQ_TimestampToTime writes. A date alone means its
// local midnight.
long long NQ_TimeToTimestamp(const std::wstring& dateTime) { return (long long)NQ_PartsTimestamp(NQ_Parse(dateTime)); }

// The unit is its first character (秒 分 时 日 月 年) or one of the English words and letters;
// months and years count calendar steps, the other units whole units of the difference.
intptr_t NQ_GetTimeDiff(const std::wstring& start, const std::wstring& end, const std::wstring& unit) {
    const NQ_DateTimeParts from = NQ_Parse(start);
    const NQ_DateTimeParts to = NQ_Parse(end);
    // End minus start, so the result is negative when the end is earlier. Two times without a date
    // share the same zero date, which cancels out and leaves the difference of the times.
    const long long diff = NQ_PartsSeconds(to) - NQ_PartsSeconds(from);
    // An empty unit gives 0, which matches none of the characters below and falls through to
    // seconds.
    const wchar_t first = unit.empty() ? 0 : unit[0];
    // Days are ignored here: 2024-01-31 to 2024-02-01 counts as 1 month. Capital M is the month
    // and small m the minute, so the comparison must stay case sensitive.
    if (unit == L"month" || unit == L"M" || first == L'\x6708')
        return (intptr_t)(to.year - from.year) * 12 + (to.month - from.month);
    // Only the year numbers are compared: 2023-12-31 to 2024-01-01 counts as 1 year.
    if (unit == L"year" || unit == L"y" || first == L'\x5e74')
        return to.year - from.year;
    if (unit == L"minute" || unit == L"m" || first == L'\x5206')
        return (intptr_t)(diff / 60);
    if (unit == L"hour" || unit == L"h" || first == L'\x65f6')
        return (intptr_t)(diff / 3600);
    // The division drops the fraction toward zero: 47 hours are 169200 seconds and give 1 day, and
    // the same span backward gives -1.
    if (unit == L"day" || unit == L"d" || first == L'\x65e5')
        return (intptr_t)(diff / 86400);
    return (intptr_t)diff;
}

// Without a unit this counts days, unlike NQ_GetTimeInterval.
intptr_t NQ_GetTimeDiff(const std::wstring& start, const std::wstring& end) { return NQ_GetTimeDiff(start, end, L"d"); }

// As NQ_GetTimeDiff, but a difference without a unit counts seconds.
intptr_t NQ_GetTimeInterval(const std::wstring& start, const std::wstring& end, const std::wstring& unit = L"\x79d2") {
    return NQ_GetTimeDiff(start, end, unit);
}

// Adds `amount` of the unit; other units add nothing. Overflowing fields roll over as mktime
// does: 2024-01-31 plus one month is 2024-03-02.
std::wstring NQ_TimeCalc(const std::wstring& dateTime, long long amount, const std::wstring& unit) {
    NQ_DateTimeParts t = NQ_Parse(dateTime);
    const wchar_t first = unit.empty() ? 0 : unit[0];
    long long seconds = 0;
    if (first == L'\x6708' || first == L'\x5e74') {
        // Counts months from 0 so that dividing by 12 splits them cleanly. 2024-01-31 plus one
        // month is 24289, which is year 2024 and month 2; minus one month is 24287, which is 2023
        // and month 12. The floored division keeps this true for negative totals.
        const long long months = (long long)t.year * 12 + (t.month - 1) + (first == L'\x5e74' ? 12LL * amount : amount);
        const long long days = NQ_DaysFromCivil(NQ_FloorDiv(months, 12), months - NQ_FloorDiv(months, 12) * 12 + 1, t.day);
        // Going through the day number turns a day the target month lacks into a real date. Only
        // year, month and day are copied back, so the time of day survives.
        const NQ_DateTimeParts moved = NQ_PartsFromSeconds(days * 86400);
        t.year = moved.year;
        t.month = moved.month;
        t.day = moved.day;
    } else if (first == L'\x79d2') {
        seconds = amount;
    } else if (first == L'\x5206') {
        seconds = 60LL * amount;
    } else if (first == L'\x65f6') {
        seconds = 3600LL * amount;
    } else if (first == L'\x65e5') {
        // A day is a fixed 86400 seconds here, so the clock time stays the same across a
        // summer-time change.
        seconds = 86400LL * amount;
    }
    // All units meet here. Even with nothing added, the trip through seconds normalises the
    // fields, and the result carries both date and time when the input had only a date.
    return NQ_DateTimeText(NQ_PartsFromSeconds(NQ_PartsSeconds(t) + seconds));
}

std::wstring NQ_FormatDateTime(const std::wstring& dateTime, const std::wstring& format) {
    return NQ_ApplyTimeFormat(NQ_Parse(dateTime), format);
}

// A century year is a leap year only when 400 divides it: 2000 is one, 1900 is not.
bool NQ_IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
bool NQ_IsLeapYear() { return NQ_IsLeapYear(NQ_Now().year); }

intptr_t NQ_GetMonthDays(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month outside 1 to 12 gives 0, which also keeps the table index below in bounds.
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && NQ_IsLeapYear(year) ? 29 : days[month - 1];
}
intptr_t NQ_GetMonthDays() {
    const NQ_DateTimeParts now = NQ_Now();
    return NQ_GetMonthDays(now.year, now.month);
}

// The difference from January 1 plus one, so leap years need no case of their own: 2024-03-01 is
// 31 + 29 + 1 = 61.
intptr_t NQ_GetDayOfYear(int year, int month, int day) {
    return (int)(NQ_DaysFromCivil(year, month, day) - NQ_DaysFromCivil(year, 1, 1)) + 1;
}
intptr_t NQ_GetDayOfYear(const std::wstring& dateTime) {
    const NQ_DateTimeParts t = NQ_Parse(dateTime);
    return NQ_GetDayOfYear(t.year, t.month, t.day);
}
intptr_t NQ_GetDayOfYear() {
    const NQ_DateTimeParts now = NQ_Now();
    return NQ_GetDayOfYear(now.year, now.month, now.day);
}

// Weeks are blocks of seven days from January 1, whatever weekday that is. Day 7 is in week 1, day
// 8 in week 2, and day 365 in week 53.
intptr_t NQ_GetWeekOfYear(const std::wstring& dateTime) { return (NQ_GetDayOfYear(dateTime) - 1) / 7 + 1; }
intptr_t NQ_GetWeekOfYear() { return (NQ_GetDayOfYear() - 1) / 7 + 1; }

// Returns -1, 0 or 1 for earlier, equal or later. A date alone counts as midnight, so it equals
// the same date written with 00:00:00.
intptr_t NQ_CompareTime(const std::wstring& time1, const std::wstring& time2) {
    const long long a = NQ_PartsSeconds(NQ_Parse(time1));
    const long long b = NQ_PartsSeconds(NQ_Parse(time2));
    return a < b ? -1 : (a > b ? 1 : 0);
}

static std::wstring NQ_MonthFirstDay(const NQ_DateTimeParts& t) { return NQ_DateText(t.year, t.month, 1); }
static std::wstring NQ_MonthLastDay(const NQ_DateTimeParts& t) {
    return NQ_DateText(t.year, t.month, NQ_GetMonthDays(t.year, t.month));
}
static std::wstring NQ_QuarterFirstDay(const NQ_DateTimeParts& t) {
    // The integer division finds the start of the quarter: May gives (5 - 1) / 3 * 3 + 1 = 4, and
    // the last month below comes out as 6.
    return NQ_DateText(t.year, (t.month - 1) / 3 * 3 + 1, 1);
}
static std::wstring NQ_QuarterLastDay(const NQ_DateTimeParts& t) {
    const int month = (t.month - 1) / 3 * 3 + 3;
    return NQ_DateText(t.year, month, NQ_GetMonthDays(t.year, month));
}
// Weeks run from Monday to Sunday. Working on day numbers lets a week cross a month or year: for
// Wednesday 2025-01-01 it goes back two days to 2024-12-30, and NQ_WeekLastDay goes on to
// 2025-01-05.
static std::wstring NQ_WeekFirstDay(const NQ_DateTimeParts& t) {
    const long long days = NQ_PartsDays(t);
    return NQ_DateTextOfDays(days - (NQ_WeekdayOfDays(days) - 1));
}
static std::wstring NQ_WeekLastDay(const NQ_DateTimeParts& t) {
    const long long days = NQ_PartsDays(t);
    return NQ_DateTextOfDays(days + (7 - NQ_WeekdayOfDays(days)));
}

std::wstring NQ_GetMonthFirstDay() { return NQ_MonthFirstDay(NQ_Now()); }
std::wstring NQ_GetMonthFirstDay(const std::wstring& dateTime) { return NQ_MonthFirstDay(NQ_Parse(dateTime)); }
std::wstring NQ_GetMonthLastDay() { return NQ_MonthLastDay(NQ_Now()); }
std::wstring NQ_GetMonthLastDay(const std::wstring& dateTime) { return NQ_MonthLastDay(NQ_Parse(dateTime)); }
std::wstring NQ_GetQuarterFirstDay() { return NQ_QuarterFirstDay(NQ_Now()); }
std::wstring NQ_GetQuarterFirstDay(const std::wstring& dateTime) { return NQ_QuarterFirstDay(NQ_Parse(dateTime)); }
std::wstring NQ_GetQuarterLastDay() { return NQ_QuarterLastDay(NQ_Now()); }
std::wstring NQ_GetQuarterLastDay(const std::wstring& dateTime) { return NQ_QuarterLastDay(NQ_Parse(dateTime)); }
std::wstring NQ_GetYearFirstDay(int year) { return NQ_DateText(year, 1, 1); }
std::wstring NQ_GetYearFirstDay() { return NQ_GetYearFirstDay(NQ_Now().year); }
std::wstring NQ_GetYearLastDay(int year) { return NQ_DateText(year, 12, 31); }
std::wstring NQ_GetYearLastDay() { return NQ_GetYearLastDay(NQ_Now().year); }
std::wstring NQ_GetYearFirstDay(const std::wstring& dateTime) { return NQ_GetYearFirstDay(NQ_Parse(dateTime).year); }
std::wstring NQ_GetYearLastDay(const std::wstring& dateTime) { return NQ_GetYearLastDay(NQ_Parse(dateTime).year); }
std::wstring NQ_GetWeekFirstDay() { return NQ_WeekFirstDay(NQ_Now()); }
std::wstring NQ_GetWeekFirstDay(const std::wstring& dateTime) { return NQ_WeekFirstDay(NQ_Parse(dateTime)); }
std::wstring NQ_GetWeekLastDay() { return NQ_WeekLastDay(NQ_Now()); }
std::wstring NQ_GetWeekLastDay(const std::wstring& dateTime) { return NQ_WeekLastDay(NQ_Parse(dateTime)); }

bool NQ_IsValidDate(const std::wstring& dateTime) {
    const NQ_DateTimeParts t = NQ_Parse(dateTime);
    // Parts that were not read are 0, so "2024-01" fails on its day and a time alone fails on its
    // year, while a date without a time passes as midnight. The month is tested before
    // NQ_GetMonthDays is asked; 2023-02-29 fails there.
    return t.year >= 1 && t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= NQ_GetMonthDays(t.year, t.month)
           && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

intptr_t NQ_GetAge(const std::wstring& birthDate) {
    const NQ_DateTimeParts birth = NQ_Parse(birthDate);
    const NQ_DateTimeParts now = NQ_Now();
    // Takes a year off until the birthday is reached. Someone born on February 29 turns a year
    // older on March 1 in a year without that day.
    const bool beforeBirthday = now.month < birth.month || (now.month == birth.month && now.day < birth.day);
    return now.year - birth.year - (beforeBirthday ? 1 : 0);
}

// Months 1 to 3 give 1, 4 to 6 give 2, and so on up to 4 for December.
intptr_t NQ_GetQuarter() { return (NQ_Now().month - 1) / 3 + 1; }
intptr_t NQ_GetQuarter(const std::wstring& dateTime) { return (NQ_Parse(dateTime).month - 1) / 3 + 1; }

// Looks at the weekday alone; public holidays and shifted working days do not count.
bool NQ_IsWorkday() { return NQ_GetWeekday() <= 5; }
bool NQ_IsWorkday(const std::wstring& dateTime) { return NQ_GetWeekday(dateTime) <= 5; }
bool NQ_IsWeekend() { return NQ_GetWeekday() >= 6; }
bool NQ_IsWeekend(const std::wstring& dateTime) { return NQ_GetWeekday(dateTime) >= 6; }

// Compares calendar dates, not spans of 24 hours. A time one minute before midnight is yesterday
// as soon as midnight has passed.
static long long NQ_DaysFromToday(const std::wstring& dateTime) {
    return NQ_PartsDays(NQ_Parse(dateTime)) - NQ_PartsDays(NQ_Now());
}
bool NQ_IsToday(const std::wstring& dateTime) { return NQ_DaysFromToday(dateTime) == 0; }
bool NQ_IsYesterday(const std::wstring& dateTime) { return NQ_DaysFromToday(dateTime) == -1; }
bool NQ_IsTomorrow(const std::wstring& dateTime) { return NQ_DaysFromToday(dateTime) == 1; }

// How long ago (or from now) a time is, in words: 刚刚, n分钟前, n小时前, 昨天 ... n年前, and for
// the future 即将, n分钟后, n小时后, n天后. The detailed form adds the precision in brackets.
std::wstring NQ_FriendlyTime(const std::wstring& dateTime, bool detailed) {
    const NQ_DateTimeParts t = NQ_Parse(dateTime);
    // Positive for the past and negative for the future. It uses the real timestamp, since time()
    // counts in UTC while the text is local time.
    const long long diff = (long long)time(NULL) - NQ_PartsTimestamp(t);
    const long long span = diff < 0 ? -diff : diff;
    // Whole spans of 24 hours, not calendar dates, so the day words below can differ from what
    // NQ_IsYesterday says about the same time.
    const long long days = span / 86400;
    const std::wstring n60 = NQ_Str(span / 60);
    const std::wstring n3600 = NQ_Str(span / 3600);
    const std::wstring clock = NQ_TwoDigits(t.hour) + L":" + NQ_TwoDigits(t.minute) + L":" + NQ_TwoDigits(t.second);
    const std::wstring date = NQ_DateText(t.year, t.month, t.day);
    const auto bracket = [detailed](const std::wstring& text, const std::wstring& precision) {
        return detailed ? text + L" (" + precision + L")" : text;
    };
    const std::wstring minutesSeconds = n60 + L"\x5206" + NQ_Str(span % 60) + L"\x79d2";
    // Hours and the minutes left over: a span of 7500 seconds gives 2时5分.
    const std::wstring hoursMinutes = n3600 + L"\x65f6" + NQ_Str(span / 60 % 60) + L"\x5206";
    if (diff < 0) {
        if (span < 60)
            return bracket(L"\x5373\x5c06", NQ_Str(span) + L"\x79d2\x540e");
        if (span < 3600)
            return bracket(n60 + L"\x5206\x949f\x540e", minutesSeconds);
        if (span < 86400)
            return bracket(n3600 + L"\x5c0f\x65f6\x540e", hoursMinutes);
        // The future has no weeks, months or years: from 24 hours on it is counted in days.
        return bracket(NQ_Str(days) + L"\x5929\x540e", date);
    }
    if (span < 60)
        return bracket(L"\x521a\x521a", NQ_Str(span) + L"\x79d2\x524d");
    if (span < 3600)
        return bracket(n60 + L"\x5206\x949f\x524d", minutesSeconds);
    if (span < 86400)
        return bracket(n3600 + L"\x5c0f\x65f6\x524d", hoursMinutes);
    // From 24 up to 48 hours ago. The detailed form names the clock time after the word instead of
    // using brackets.
    if (days < 2)
        return detailed ? L"\x6628\x5929 " + clock : std::wstring(L"\x6628\x5929");
    if (days < 3)
        return detailed ? L"\x524d\x5929 " + clock : std::wstring(L"\x524d\x5929");
    if (days < 7)
        return bracket(NQ_Str(days) + L"\x5929\x524d", date);
    // From seven days on, the detailed form gives the full date-time, and the rounded words below
    // are left to the short form.
    if (detailed)
        return NQ_DateTimeText(t);
    if (days < 30)
        return NQ_Str(days / 7) + L"\x5468\x524d";
    // A month counts as 30 days and a year below as 365, both rounded down: 59 days are 1 month,
    // and 364 days are 12 months.
    if (days < 365)
        return NQ_Str(days / 30) + L"\x4e2a\x6708\x524d";
    return NQ_Str(days / 365) + L"\x5e74\x524d";
}

std::wstring NQ_FriendlyTime(const std::wstring& dateTime) { return NQ_FriendlyTime(dateTime, false); }

// Year, month and day from three numbers: year first when the first exceeds 31, the year last
// when the third does (day-month-year, or month-day-year when `monthFirst`).
static void NQ_OrderDate(int a, int b, int c, bool monthFirst, NQ_DateTimeParts& t) {
    // A number above 31 cannot be a day, which tells the year apart. 15-01-2024 becomes day 15 of
    // month 1, and 1/15/2024 with monthFirst gives the same date. If neither end exceeds 31, the
    // first number is the year.
    if (a <= 31 && c > 31) {
        t.year = c;
        t.month = monthFirst ? a : b;
        t.day = monthFirst ? b : a;
    } else {
        t.year = a;
        t.month = b;
        t.day = c;
    }
}

// The runs of digits of a text, as numbers.
static std::vector<int> NQ_NumbersIn(const std::wstring& text) {
    std::vector<int> numbers;
    for (size_t i = 0; i < text.size();) {
        if (text[i] < L'0' || text[i] > L'9') {
            ++i;
            continue;
        }
        int n = 0;
        // Leaves i on the first character behind the run, so the outer loop has no increment of
        // its own.
        for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i)
            n = n * 10 + (text[i] - L'0');
        numbers.push_back(n);
    }
    return numbers;
}

// A date written in one of the common ways, as date-time text: 2024-01-15 10:30:00, 2024/1/15,
// 1/15/2024, 2024年1月15日, 15.01.2024, 20240115, 15 Jan 2024, Jan 15, 2024. Two-digit years are
// in this century. Text that reads as none of them comes back unchanged.
std::wstring NQ_ParseTime(const std::wstring& dateTime) {
    const std::wstring text = NQ_Trim(dateTime);
    NQ_DateTimeParts t = {0, 0, 0, 0, 0, 0};
    int a = 0, b = 0, c = 0;
    bool parsed = false;
    // Three numbers are enough; the time is optional. A scan that fails may leave values in a and
    // b, but cannot have reached the hour, and the next successful scan overwrites a, b and c.
    if (swscanf(text.c_str(), L"%d-%d-%d %d:%d:%d", &a, &b, &c, &t.hour, &t.minute, &t.second) >= 3) {
        NQ_OrderDate(a, b, c, false, t);
        parsed = true;
    } else if (swscanf(text.c_str(), L"%d/%d/%d %d:%d:%d", &a, &b, &c, &t.hour, &t.minute, &t.second) >= 3) {
        NQ_OrderDate(a, b, c, true, t);
        parsed = true;
    } else if (text.find(L'\x5e74') != std::wstring::npos) {
        // Takes the numbers in the order written, whatever stands between them: 2024年1月15日10时30分
        // gives 2024, 1, 15, 10, 30, and the second stays 0. With fewer than three numbers, parsed
        // stays false and the month names are tried.
        const std::vector<int> numbers = NQ_NumbersIn(text);
        if (numbers.size() >= 3) {
            t.year = numbers[0];
            t.month = numbers[1];
            t.day = numbers[2];
            t.hour = numbers.size() > 3 ? numbers[3] : 0;
            t.minute = numbers.size() > 4 ? numbers[4] : 0;
            t.second = numbers.size() > 5 ? numbers[5] : 0;
            parsed = true;
        }
    } else if (swscanf(text.c_str(), L"%d.%d.%d %d:%d:%d", &a, &b, &c, &t.hour, &t.minute, &t.second) >= 3) {
        NQ_OrderDate(a, b, c, false, t);
        parsed = true;
    }
    // Digits only, at least eight, split by position: 20240115 becomes 2024, 01 and 15.
    if (!parsed && text.size() >= 8 && text.find_first_not_of(L"0123456789") == std::wstring::npos) {
        t.year = _wtoi(text.substr(0, 4).c_str());
        t.month = _wtoi(text.substr(4, 2).c_str());
        t.day = _wtoi(text.substr(6, 2).c_str());
        parsed = true;
    }
    if (!parsed) {
        static const wchar_t* const months[] = {L"jan", L"feb", L"mar", L"apr", L"may", L"jun",
                                                L"jul", L"aug", L"sep", L"oct", L"nov", L"dec"};
        const std::wstring lower = NQ_LowerCopy(text);
        const std::vector<int> numbers = NQ_NumbersIn(text);
        for (int i = 0; i < 12 && numbers.size() >= 2; ++i) {
            // Searching the lower-cased text for three letters finds full names such as "January"
            // too. The first number is the day and the second the year, which suits both "15 Jan
            // 2024" and "Jan 15, 2024".
            const size_t at = lower.find(months[i]);
            if (at == std::wstring::npos)
                continue;
            t.month = i + 1;
            t.day = numbers[0];
            t.year = numbers[1];
            parsed = true;
            break;
        }
    }
    if (!parsed)
        return dateTime;
    if (t.year > 0 && t.year < 100)
        t.year += 2000;
    // A zero part means no usable date was found, so the caller gets its own text back, untrimmed.
    // Only zeros are caught here; NQ_IsValidDate checks the ranges.
    if (t.year == 0 || t.month == 0 || t.day == 0)
        return dateTime;
    return NQ_DateTimeText(t);
}

// The text read with a format of the tokens YYYY, MM, DD, HH, mm and ss, as 时间格式化 writes
// them: a token reads the digits at its place, at most as many as it has letters; any other
// character of the format passes over one character of the text. Parts the format lacks are those
// of 1970-01-01 00:00:00. Text that does not fit (a token without a digit, text left over) comes
// back unchanged.
std::wstring NQ_ParseTime(const std::wstring& text, const std::wstring& format) {
    // Pairs each token with the field it fills, so a single loop serves all six. No token is the
    // beginning of another, so their order does not matter.
    static const struct {
        const wchar_t* token;
        int NQ_DateTimeParts::*part;
    } tokens[] = {{L"YYYY", &NQ_DateTimeParts::year}, {L"MM", &NQ_DateTimeParts::month},
                  {L"DD", &NQ_DateTimeParts::day},    {L"HH", &NQ_DateTimeParts::hour},
                  {L"mm", &NQ_DateTimeParts::minute}, {L"ss", &NQ_DateTimeParts::second}};
    NQ_DateTimeParts t = {1970, 1, 1, 0, 0, 0};
    size_t at = 0;
    for (size_t f = 0; f < format.size();) {
        bool matched = false;
        for (const auto& token : tokens) {
            const size_t length = wcslen(token.token);
            if (format.compare(f, length, token.token) != 0)
                continue;
            int value = 0;
            size_t digits = 0;
            // The limit lets tokens stand side by side: "YYYYMMDD" takes 4, 2 and 2 digits of
            // "20240115". Fewer digits are accepted too: in "2024-1-5" the month stops at the
            // dash.
            while (digits < length && at < text.size() && text[at] >= L'0' && text[at] <= L'9') {
                value = value * 10 + (text[at] - L'0');
                ++at;
                ++digits;
            }
            if (digits == 0)
                return text;
            t.*token.part = value;
            f += length;
            matched = true;
            break;
        }
        if (matched)
            continue;
        if (at >= text.size())
            return text;
        // The two characters are not compared, so "2024/01/15" fits "YYYY-MM-DD".
        ++at;
        ++f;
    }
    return at == text.size() ? NQ_DateTimeText(t) : text;
}

// The date `days` working days (Monday to Friday) from the start, backward for negative days.
std::wstring NQ_GetWorkday(int days, const std::wstring& startDate) {
    long long day = NQ_PartsDays(NQ_Parse(startDate));
    const int step = days < 0 ? -1 : 1;
    // Steps day by day and counts only Monday to Friday. The start itself is not counted: one day
    // from Friday 2024-01-19 is Monday 2024-01-22. With 0 the loop does not run and the start
    // comes back, even on a weekend.
    for (int passed = 0; passed < (days < 0 ? -days : days);) {
        day += step;
        if (NQ_WeekdayOfDays(day) <= 5)
            ++passed;
    }
    return NQ_DateTextOfDays(day);
}

std::wstring NQ_GetWorkday(int days) { return NQ_GetWorkday(days, NQ_GetDate()); }
std::wstring NQ_GetWorkday(const std::wstring& startDate, int days) { return NQ_GetWorkday(days, startDate); }

// Working days after the earlier date, up to and including the later one.
intptr_t NQ_GetWorkdayCount(const std::wstring& startDate, const std::wstring& endDate) {
    long long from = NQ_PartsDays(NQ_Parse(startDate));
    long long to = NQ_PartsDays(NQ_Parse(endDate));
    if (from > to)
        std::swap(from, to);
    // The order of the dates does not matter, so the count is not negative.
    int count = 0;
    // Begins on the day after the earlier date: Friday to the next Monday gives 1, and equal dates
    // give 0. For a positive n this matches NQ_GetWorkday, whose result lies n working days after
    // its start. The loop visits the whole span day by day.
    for (long long day = from + 1; day <= to; ++day) {
        if (NQ_WeekdayOfDays(day) <= 5)
            ++count;
    }
    return count;
}

// Seconds since the system started; the format is not used.
double NQ_GetStartupTime() { return (double)GetTickCount64() / 1000.0; }
double NQ_GetStartupTime(const std::wstring&) { return NQ_GetStartupTime(); }
double NQ_GetStartupTime(const wchar_t*) { return NQ_GetStartupTime(); }
double NQ_GetStartupTime(const NQ_Any&) { return NQ_GetStartupTime(); }

// Set while the program's static objects are initialised, before its main function runs.
// GetTickCount64 counts milliseconds in 64 bits, so the difference does not wrap after 49 days as
// the 32-bit counter would.
static const ULONGLONG g_StartupTime = GetTickCount64();

// Time since the program started, in 毫秒/ms, 分/分钟/min, 时/小时/hour, 天/day, else seconds.
double NQ_GetRuntime(const std::wstring& unit) {
    const double ms = (double)(GetTickCount64() - g_StartupTime);
    if (unit == L"\x6beb\x79d2" || unit == L"ms")
        return ms;
    if (unit == L"\x5206" || unit == L"\x5206\x949f" || unit == L"min")
        return ms / 60000.0;
    if (unit == L"\x65f6" || unit == L"\x5c0f\x65f6" || unit == L"hour")
        return ms / 3600000.0;
    if (unit == L"\x5929" || unit == L"day")
        return ms / 86400000.0;
    return ms / 1000.0;
}
// An empty unit matches none of the names, so this gives seconds.
double NQ_GetRuntime() { return NQ_GetRuntime(std::wstring()); }
double NQ_GetRuntime(const wchar_t* unit) { return NQ_GetRuntime(NQ_Str(unit)); }
double NQ_GetRuntime(const NQ_Any& unit) { return NQ_GetRuntime(unit.toStr()); }
