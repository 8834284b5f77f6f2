#include "platform/windows/locale-formats.h"

namespace
{

struct RunCodes
{
    char16_t letter;
    const char16_t *codes[4];  // for runs of 1 to 4; null drops the run
};

// The runs of one picture language; letters not listed are copied.
std::u16string ConvertPicture(const std::u16string &picture, const RunCodes *table, size_t table_size)
{
    std::u16string t_result;
    size_t i = 0;
    while (i < picture.size())
    {
        char16_t t_char = picture[i];
        if (t_char == u'\'')
        {
            size_t t_close = picture.find(u'\'', i + 1);
            if (t_close == std::u16string::npos)
                t_close = picture.size();
            t_result.append(picture, i + 1, t_close - i - 1);
            i = t_close + 1;
            continue;
        }
        const RunCodes *t_codes = nullptr;
        for (size_t k = 0; k < table_size; k++)
            if (table[k].letter == t_char)
                t_codes = &table[k];
        if (t_codes == nullptr)
        {
            t_result.push_back(t_char);
            i++;
            continue;
        }
        size_t t_run = 1;
        while (i + t_run < picture.size() && picture[i + t_run] == t_char)
            t_run++;
        if (t_run <= 4 && t_codes->codes[t_run - 1] != nullptr)
            t_result.append(t_codes->codes[t_run - 1]);
        i += t_run;
    }
    return t_result;
}

const RunCodes kDateRuns[] = {
    {u'd', {u"%#d", u"%d", u"%a", u"%A"}},
    {u'M', {u"%#m", u"%m", u"%b", u"%B"}},
    {u'y', {u"%#y", u"%y", nullptr, u"%Y"}},
};

}  // namespace

std::u16string TQWin32ConvertDatePicture(const std::u16string &picture)
{
    return ConvertPicture(picture, kDateRuns, sizeof kDateRuns / sizeof kDateRuns[0]);
}

std::u16string TQWin32ConvertTimePicture(const std::u16string &picture)
{
    // Any run of "t" is the day-half designator.
    std::u16string t_picture;
    for (size_t i = 0; i < picture.size(); i++)
    {
        if (picture[i] == u'\'')
        {
            size_t t_close = picture.find(u'\'', i + 1);
            if (t_close == std::u16string::npos)
                t_close = picture.size() - 1;
            t_picture.append(picture, i, t_close - i + 1);
            i = t_close;
            continue;
        }
        if (picture[i] == u't')
        {
            while (i + 1 < picture.size() && picture[i + 1] == u't')
                i++;
            t_picture.push_back(u'\x01');
            continue;
        }
        t_picture.push_back(picture[i]);
    }
    static const RunCodes kTimeRuns[] = {
        {u'H', {u"%#H", u"%H", nullptr, nullptr}},
        {u'h', {u"%#I", u"%I", nullptr, nullptr}},
        {u'm', {u"%#M", u"%M", nullptr, nullptr}},
        {u's', {u"%#S", u"%S", nullptr, nullptr}},
        {u'\x01', {u"%p", nullptr, nullptr, nullptr}},
    };
    return ConvertPicture(t_picture, kTimeRuns, sizeof kTimeRuns / sizeof kTimeRuns[0]);
}

#if defined(_WIN32)

#include "platform/windows/windows-version.h"

namespace
{

std::u16string LocaleItem(const wchar_t *locale_name, LCTYPE type)
{
    int t_size = GetLocaleInfoEx(locale_name, type, nullptr, 0);
    if (t_size <= 1)
        return std::u16string();
    std::wstring t_buffer(size_t(t_size), L'\0');
    if (GetLocaleInfoEx(locale_name, type, t_buffer.data(), t_size) == 0)
        return std::u16string();
    return std::u16string(t_buffer.begin(), t_buffer.begin() + (t_size - 1));
}

bool Store(TQStringRef &r_slot, const std::u16string &text)
{
    TQStringRef t_string;
    if (!TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(text.data()), uindex_t(text.size()), t_string))
        return false;
    if (r_slot != nullptr)
        TQValueRelease(r_slot);
    r_slot = t_string;
    return true;
}

}  // namespace

bool TQWin32DateTimeLocaleBuild(const wchar_t *locale_name, TQDateTimeLocale &r_locale)
{
    const wchar_t *t_name = locale_name != nullptr ? locale_name : LOCALE_NAME_USER_DEFAULT;
    static const LCTYPE kWeekdays[7] = {LOCALE_SDAYNAME7, LOCALE_SDAYNAME1, LOCALE_SDAYNAME2, LOCALE_SDAYNAME3,
                                        LOCALE_SDAYNAME4, LOCALE_SDAYNAME5, LOCALE_SDAYNAME6};
    static const LCTYPE kShortWeekdays[7] = {LOCALE_SABBREVDAYNAME7, LOCALE_SABBREVDAYNAME1, LOCALE_SABBREVDAYNAME2,
                                             LOCALE_SABBREVDAYNAME3, LOCALE_SABBREVDAYNAME4, LOCALE_SABBREVDAYNAME5,
                                             LOCALE_SABBREVDAYNAME6};
    for (uint32_t i = 0; i < 7; i++)
        if (!Store(r_locale.strings[kTQDateTimeLocaleWeekdays + i], LocaleItem(t_name, kWeekdays[i])) ||
            !Store(r_locale.strings[kTQDateTimeLocaleAbbreviatedWeekdays + i], LocaleItem(t_name, kShortWeekdays[i])))
            return false;
    for (uint32_t i = 0; i < 12; i++)
        if (!Store(r_locale.strings[kTQDateTimeLocaleMonths + i], LocaleItem(t_name, LOCALE_SMONTHNAME1 + i)) ||
            !Store(r_locale.strings[kTQDateTimeLocaleAbbreviatedMonths + i],
                   LocaleItem(t_name, LOCALE_SABBREVMONTHNAME1 + i)))
            return false;

    std::u16string t_long_date = TQWin32ConvertDatePicture(LocaleItem(t_name, LOCALE_SLONGDATE));
    std::u16string t_abbreviated = t_long_date;
    for (char16_t &t_char : t_abbreviated)
        if (t_char == u'A')
            t_char = u'a';
        else if (t_char == u'B')
            t_char = u'b';
    std::u16string t_time = u"!" + TQWin32ConvertTimePicture(LocaleItem(t_name, LOCALE_STIMEFORMAT));
    std::u16string t_short_time = TQWin32VersionWord() >= 0x60100
                                      ? u"!" + TQWin32ConvertTimePicture(LocaleItem(t_name, LOCALE_SSHORTTIME))
                                      : t_time;
    return Store(r_locale.strings[kTQDateTimeLocaleShortDate],
                 u"^" + TQWin32ConvertDatePicture(LocaleItem(t_name, LOCALE_SSHORTDATE))) &&
           Store(r_locale.strings[kTQDateTimeLocaleAbbreviatedDate], t_abbreviated) &&
           Store(r_locale.strings[kTQDateTimeLocaleLongDate], t_long_date) &&
           Store(r_locale.strings[kTQDateTimeLocaleShortTime], t_short_time) &&
           Store(r_locale.strings[kTQDateTimeLocaleLongTime], t_time) &&
           Store(r_locale.strings[kTQDateTimeLocaleFurtherTime1], t_time) &&
           Store(r_locale.strings[kTQDateTimeLocaleFurtherTime2], t_time) &&
           Store(r_locale.strings[kTQDateTimeLocaleMorning], LocaleItem(t_name, LOCALE_S1159)) &&
           Store(r_locale.strings[kTQDateTimeLocaleAfternoon], LocaleItem(t_name, LOCALE_S2359));
}

void TQWin32DateTimeLocaleClear(TQDateTimeLocale &x_locale)
{
    for (TQStringRef &t_string : x_locale.strings)
    {
        if (t_string != nullptr)
            TQValueRelease(t_string);
        t_string = nullptr;
    }
}

const TQDateTimeLocale *TQPlatformGetSystemDateTimeLocale()
{
    static TQDateTimeLocale s_locale = {};
    static bool s_built = false;
    if (!s_built)
    {
        // A record that could not be completed keeps what it has: items
        // that cannot be read are empty.
        if (!TQWin32DateTimeLocaleBuild(nullptr, s_locale))
            TQErrorReset();
        for (TQStringRef &t_string : s_locale.strings)
            if (t_string == nullptr)
                t_string = TQValueRetain(kTQEmptyString);
        s_built = true;
    }
    return &s_locale;
}

#endif
