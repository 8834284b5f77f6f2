#include "platform/windows/logic/win32-font-logic.h"

#include <cstdlib>
#include <limits>

namespace
{

char16_t Folded(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? char16_t(unit - u'A' + u'a') : unit;
}

}  // namespace

bool TQWin32FontNamesMatch(const std::u16string &one, const std::u16string &other)
{
    if (one.size() != other.size())
        return false;
    for (size_t i = 0; i < one.size(); i++)
        if (Folded(one[i]) != Folded(other[i]))
            return false;
    return true;
}

const char16_t *TQWin32FontSubstitute(const std::u16string &name)
{
    static const struct
    {
        const char16_t *requested;
        const char16_t *used;
    } kSubstitutes[] = {
        {u"Charter", u"Courier New"},
        {u"Chicago", u"MS Sans Serif"},
        {u"Charcoal", u"MS Sans Serif"},
        {u"Clean", u"Courier New"},
        {u"Courier", u"Courier New"},
        {u"fixed", u"MS Sans Serif"},
        {u"Geneva", u"MS Sans Serif"},
        {u"Helvetica", u"Arial"},
        {u"Lucida", u"Lucida Console"},
        {u"LucidaBright", u"Lucida Console"},
        {u"LucidaTypewriter", u"Lucida Console"},
        {u"New Century Schoolbook", u"Times New Roman"},
        {u"terminal", u"Courier New"},
        {u"Times", u"Times New Roman"},
    };
    for (const auto &t_pair : kSubstitutes)
        if (TQWin32FontNamesMatch(name, t_pair.requested))
            return t_pair.used;
    return nullptr;
}

TQWin32SystemFace TQWin32FontSystemFace(const std::u16string &name)
{
    static const struct
    {
        const char16_t *name;
        TQWin32SystemFace face;
    } kSpecialNames[] = {
        {u"(Styled Text)", TQWin32SystemFace::kMessage}, {u"(Text)", TQWin32SystemFace::kMessage},
        {u"(Message)", TQWin32SystemFace::kMessage},     {u"(System)", TQWin32SystemFace::kMessage},
        {u"(Menu)", TQWin32SystemFace::kMenu},           {u"(Tooltip)", TQWin32SystemFace::kStatus},
    };
    for (const auto &t_special : kSpecialNames)
        if (TQWin32FontNamesMatch(name, t_special.name))
            return t_special.face;
    return TQWin32SystemFace::kNone;
}

std::u16string TQWin32FontFaceOfName(const std::u16string &name)
{
    std::u16string t_face = name.substr(0, name.find(u','));
    if (t_face.size() > kTQWin32FaceNameUnits)
    {
        // A surrogate pair is not split.
        size_t t_length = kTQWin32FaceNameUnits;
        if (t_face[t_length - 1] >= 0xD800 && t_face[t_length - 1] <= 0xDBFF)
            t_length--;
        t_face.resize(t_length);
    }
    return t_face;
}

int32_t TQWin32MulDiv(int32_t a, int32_t b, int32_t c)
{
    if (c == 0)
        return -1;
    int64_t t_product = int64_t(a) * b;
    int64_t t_half = std::llabs(int64_t(c)) / 2;
    bool t_negative = (t_product < 0) != (c < 0);
    int64_t t_quotient = (std::llabs(t_product) + t_half) / std::llabs(int64_t(c));
    if (t_negative)
        t_quotient = -t_quotient;
    if (t_quotient > std::numeric_limits<int32_t>::max() || t_quotient < std::numeric_limits<int32_t>::min())
        return -1;
    return int32_t(t_quotient);
}

int32_t TQWin32FontCellHeight(uint16_t size)
{
    return TQWin32MulDiv(TQWin32MulDiv(size, 7, 8), 96, 72);
}

int32_t TQWin32FontWeight(uint16_t style)
{
    int32_t t_class = style & 0xF;
    return t_class <= 9 ? t_class * 100 : 0;
}

TQWin32FontMetrics TQWin32FontMetricsFromText(int32_t ascent, int32_t descent, int32_t internal_leading,
                                              int32_t external_leading, int32_t average_width)
{
    return TQWin32FontMetrics{float((internal_leading + 1) / 2 + ascent), float(internal_leading / 2 + descent),
                              float(external_leading), float(average_width)};
}

std::vector<std::u16string> TQWin32FontLinkFaces(const char16_t *units, size_t count)
{
    std::vector<std::u16string> t_faces;
    size_t t_start = 0;
    while (t_start < count)
    {
        size_t t_end = t_start;
        while (t_end < count && units[t_end] != 0)
            t_end++;
        // An empty string ends the list.
        if (t_end == t_start)
            break;
        std::u16string t_entry(units + t_start, t_end - t_start);
        size_t t_comma = t_entry.find(u',');
        if (t_comma != std::u16string::npos)
            t_faces.push_back(t_entry.substr(t_comma + 1, t_entry.find(u',', t_comma + 1) - t_comma - 1));
        t_start = t_end + 1;
    }
    return t_faces;
}
