// How the Windows font table turns an engine font request into a GDI font
// request, and how it reads the system's font-link table: the rules that
// call no Windows function.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The longest face name a GDI font request holds, without its NUL.
constexpr size_t kTQWin32FaceNameUnits = 31;

// The face the name stands for in place of one the system lacks; null when
// the name is not one of the table's.
const char16_t *TQWin32FontSubstitute(const std::u16string &name);

// The system interface font a special name stands for.
enum class TQWin32SystemFace
{
    kNone,
    kMessage,
    kMenu,
    kStatus,
};
TQWin32SystemFace TQWin32FontSystemFace(const std::u16string &name);

// The face of a requested name: the part before its first comma, cut to
// what a request holds (a longer face would leave no font at all).
std::u16string TQWin32FontFaceOfName(const std::u16string &name);

// a × b / c rounded to the nearest, halves away from zero, as the system's
// MulDiv does; -1 when c is 0 or the result does not fit.
int32_t TQWin32MulDiv(int32_t a, int32_t b, int32_t c);
// The cell height of a GDI request for a size in points.
int32_t TQWin32FontCellHeight(uint16_t size);
// The GDI weight of the style's weight class (0 for the classes past 9).
int32_t TQWin32FontWeight(uint16_t style);

struct TQWin32FontMetrics
{
    float ascent;
    float descent;
    float leading;
    float average_width;
};
TQWin32FontMetrics TQWin32FontMetricsFromText(int32_t ascent, int32_t descent, int32_t internal_leading,
                                              int32_t external_leading, int32_t average_width);

// Two names compared as the font table compares them: ASCII letters without
// case.
bool TQWin32FontNamesMatch(const std::u16string &one, const std::u16string &other);

// The linked faces of a font-link value: a multi-string (its units, NULs
// included, up to the first empty string) of "file,face[,...]" entries;
// entries without a comma add none.
std::vector<std::u16string> TQWin32FontLinkFaces(const char16_t *units, size_t count);
