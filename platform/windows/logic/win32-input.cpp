/*
 * Turns values already taken out of Windows messages into decisions, keeping no mutable state of
 * its own: whatever must outlast a call lives in arguments passed by reference. Double clicks
 * depend on calls made in message order. With double_click_pending set, TQWin32Release turns it
 * into a remembered double-up, and the next TQWin32PlainPress tests against that and clears it.
 * The relaunch parser and the display numbering likewise advance a position the caller holds
 * between calls. The other functions depend on their arguments alone.
 */
#include "platform/windows/logic/win32-input.h"

namespace
{

// Mouse message numbers, as Windows gives them.
constexpr uint32_t kLeftDown = 0x0201, kLeftUp = 0x0202, kLeftDouble = 0x0203;
constexpr uint32_t kRightDown = 0x0204, kRightUp = 0x0205, kRightDouble = 0x0206;
constexpr uint32_t kMiddleDown = 0x0207, kMiddleUp = 0x0208, kMiddleDouble = 0x0209;

// The physical button bit of a press or release; 0 for other messages.
uint32_t ButtonOf(uint32_t message, bool &r_press)
{
    // Messages outside the list leave r_press as it was, so a caller must test the returned bit as
    // well as the flag.
    switch (message)
    {
    case kLeftDown:
    case kLeftDouble:
        r_press = true;
        return 1;
    case kMiddleDown:
    case kMiddleDouble:
        r_press = true;
        return 2;
    case kRightDown:
    case kRightDouble:
        r_press = true;
        return 4;
    case kLeftUp:
        r_press = false;
        return 1;
    case kMiddleUp:
        r_press = false;
        return 2;
    case kRightUp:
        r_press = false;
        return 4;
    default:
        return 0;
    }
}

int32_t Magnitude(int32_t value)
{
    return value < 0 ? -value : value;
}

bool IsSpace(char16_t unit)
{
    // The second range ends at 0x200A, so a zero-width space (0x200B) stays part of an argument.
    return unit == u' ' || (unit >= u'\t' && unit <= u'\r') || unit == 0x85 || unit == 0xA0 || unit == 0x1680 ||
           (unit >= 0x2000 && unit <= 0x200A) || unit == 0x2028 || unit == 0x2029 || unit == 0x202F ||
           unit == 0x205F || unit == 0x3000;
}

// Engine cursor id to system cursor resource.
constexpr uint32_t kArrow = 32512, kIBeam = 32513, kWait = 32514, kCross = 32515, kSize = 32640, kHelp = 32651;
// Indexed directly by the engine id, so the order is the mapping; the length must agree with the
// bound in TQWin32SystemCursorOf.
constexpr uint32_t kSystemCursors[29] = {
    0,      kArrow, kArrow, kArrow, kArrow, kArrow, kWait,  kCross, kArrow, kIBeam,
    kArrow, kArrow, kArrow, kCross, kWait,  kHelp,  kWait,  kWait,  kWait,  kWait,
    kWait,  kWait,  kWait,  kWait,  kArrow, kArrow, kArrow, kSize,  kSize,
};

}  // namespace

void TQWin32PlainPress(TQWin32ClickState &x_state, uint32_t time, TQPoint offset, uint32_t interval, uint32_t delta)
{
    // Unsigned subtraction survives the clock's wrap: a double-up at 0xFFFFFFF0 and a press at
    // 0x10 are 32 ms apart. Both limits are strict, so a delta of 4 accepts offsets from -3 to 3.
    x_state.last_click_was_double = x_state.last_up_was_double && uint32_t(time - x_state.double_up_time) < interval &&
                                    uint32_t(Magnitude(offset.x)) < delta && uint32_t(Magnitude(offset.y)) < delta;
    // Cleared whether or not the press matched, so one double-up can answer for a single press
    // only.
    x_state.last_up_was_double = false;
}

bool TQWin32Release(TQWin32ClickState &x_state, uint32_t time)
{
    if (!x_state.double_click_pending)
        return false;
    // The time is stored here because the next plain press measures its interval from this
    // release, not from the double-click message.
    x_state.double_up_time = time;
    x_state.double_click_pending = false;
    x_state.last_up_was_double = true;
    return true;
}

uint64_t TQWin32LowerRepeatCount(uint64_t lparam)
{
    uint32_t t_count = TQWin32RepeatCount(lparam);
    // A count of 0 stays 0; a plain subtraction would borrow from the bits above, which hold the
    // scan code and flags. 0x001E0003 becomes 0x001E0002.
    return (lparam & ~uint64_t(0xFFFF)) | uint64_t(t_count > 0 ? t_count - 1 : 0);
}

uint32_t TQWin32WheelKey(bool horizontal, uint64_t wparam)
{
    // The narrowing to int16_t restores the sign: 0xFF88 reads as -120, towards the user. A delta
    // of 0 counts as away.
    bool t_towards = int16_t(uint16_t(wparam >> 16)) < 0;
    if (horizontal)
        return t_towards ? 0xFF1E : 0xFF1F;
    return t_towards ? 0xFF1C : 0xFF1D;
}

bool TQWin32IsAbortKey(uint32_t virtual_key, uint32_t key_code, bool control)
{
    // 0x2E is compared with the key code, not the virtual key, where that number means Delete.
    return control && (virtual_key == 0x03 || key_code == 0x2E);
}

bool TQWin32NextRelaunchArgument(const char16_t *text, size_t length, size_t &x_offset, size_t &r_start,
                                 size_t &r_length)
{
    // For the seven units a "b c" the first call gives start 0, length 1 and leaves the offset at
    // 1; the second gives start 3, length 3 and leaves it at 7. A quote is special only where an
    // argument begins.
    size_t t_at = x_offset;
    while (t_at < length)
    {
        while (t_at < length && IsSpace(text[t_at]))
            t_at++;
        if (t_at >= length)
            break;
        size_t t_start, t_end;
        if (text[t_at] == u'"')
        {
            t_start = ++t_at;
            while (t_at < length && text[t_at] != u'"')
                t_at++;
            t_end = t_at;
            // Steps over the closing quote, which the next call would otherwise take for an
            // opening one.
            if (t_at < length)
                t_at++;
        }
        else
        {
            t_start = t_at;
            while (t_at < length && !IsSpace(text[t_at]))
                t_at++;
            t_end = t_at;
        }
        // An empty pair of quotes fails this test and the outer loop goes on from behind it.
        if (t_end > t_start)
        {
            x_offset = t_at;
            r_start = t_start;
            r_length = t_end - t_start;
            return true;
        }
    }
    x_offset = length;
    return false;
}

uint32_t TQWin32SystemCursorOf(uint32_t cursor_id)
{
    return cursor_id < 29 ? kSystemCursors[cursor_id] : 0;
}

TQRectangle TQWin32BoundRect(TQRectangle rect, TQRectangle bound, bool title)
{
    int32_t t_left = bound.x, t_right = int32_t(bound.x) + bound.width;
    int32_t t_top = int32_t(bound.y) + (title ? 16 : 0), t_bottom = int32_t(bound.y) + bound.height;
    int32_t t_x = rect.x, t_y = rect.y;
    // With a bound from 0 to 800, a 200 wide rectangle at 700 moves to 600; one 900 wide would
    // land at -100, so it is pinned to 0 and overhangs on the right.
    if (t_x < t_left)
        t_x = t_left;
    else if (t_x + rect.width > t_right)
        t_x = t_right - rect.width < t_left ? t_left : t_right - rect.width;
    if (t_y < t_top)
        t_y = t_top;
    else if (t_y + rect.height > t_bottom)
        t_y = t_bottom - rect.height < t_top ? t_top : t_bottom - rect.height;
    rect.x = int16_t(t_x);
    rect.y = int16_t(t_y);
    return rect;
}

bool TQWin32NextDisplayIndex(TQWin32DisplayNumbering &x_numbering, bool primary, uint32_t count, uint32_t &r_index)
{
    // The primary does not use up a number: secondary, primary, secondary gives 1, 0, 2. A refused
    // secondary still advances the counter.
    uint32_t t_index = primary ? 0 : x_numbering.next++;
    if (t_index >= count)
        return false;
    r_index = t_index;
    return true;
}

float TQWin32PixelScaleOfDpi(uint32_t x, uint32_t y)
{
    // The larger axis decides; 96 gives 1.0 and 144 gives 1.5.
    return float(x > y ? x : y) / 96.0f;
}

bool TQWin32FindClick(const uint32_t *messages, size_t count, uint16_t button, size_t &r_press, size_t &r_release,
                      uint32_t &r_physical)
{
    // Accepted button bits, indexed by the button number; 7 takes all three.
    const uint32_t kWanted[4] = {7, 1, 2, 4};
    if (button > 3)
        return false;
    for (size_t i = 0; i < count; i++)
    {
        bool t_press = false;
        uint32_t t_button = ButtonOf(messages[i], t_press);
        if (!t_press || (t_button & kWanted[button]) == 0)
            continue;
        r_press = i;
        r_physical = t_button;
        r_release = count;
        for (size_t j = i + 1; j < count; j++)
        {
            uint32_t t_up = ButtonOf(messages[j], t_press);
            // For right down, left up, right up, button 3 finds its release at index 2, while
            // button 0 takes the left up at index 1.
            if (!t_press && (t_up & (button == 0 ? 7u : t_button)) != 0)
            {
                r_release = j;
                break;
            }
        }
        return true;
    }
    return false;
}

uint32_t TQWin32EngineCharsetOfWindowsCharset(uint32_t windows_charset)
{
    struct Row
    {
        uint32_t windows;
        uint32_t engine;
    };
    // Windows character sets, their engine charset.
    static const Row kRows[] = {{0, 0},   {128, 2},  {136, 3},  {129, 4},  {130, 4},  {178, 5},  {177, 6},
                                {204, 7}, {162, 8},  {238, 11}, {161, 12}, {134, 13}, {222, 14}, {186, 0}};
    for (const Row &t_row : kRows)
        if (t_row.windows == windows_charset)
            return t_row.engine;
    // The same answer as for rows 0 and 186, so a caller cannot tell an unlisted charset from
    // those.
    return 0;
}

bool TQWin32RgbToXyz(double white_x, double white_y, double red_x, double red_y, double green_x, double green_y,
                     double blue_x, double blue_y, double (&r_matrix)[3][3])
{
    const double t_xs[3] = {red_x, green_x, blue_x};
    const double t_ys[3] = {red_y, green_y, blue_y};
    if (white_y == 0.0 || red_y == 0.0 || green_y == 0.0 || blue_y == 0.0)
        return false;
    // Columns: each primary's XYZ at Y = 1.
    double t_m[3][3];
    for (int c = 0; c < 3; c++)
    {
        t_m[0][c] = t_xs[c] / t_ys[c];
        t_m[1][c] = 1.0;
        t_m[2][c] = (1.0 - t_xs[c] - t_ys[c]) / t_ys[c];
    }
    double t_det = t_m[0][0] * (t_m[1][1] * t_m[2][2] - t_m[1][2] * t_m[2][1]) -
                   t_m[0][1] * (t_m[1][0] * t_m[2][2] - t_m[1][2] * t_m[2][0]) +
                   t_m[0][2] * (t_m[1][0] * t_m[2][1] - t_m[1][1] * t_m[2][0]);
    // A determinant this near 0 means the primaries lie almost on a line, and dividing by it below
    // would blow up the strengths. r_matrix is still unwritten here.
    if (t_det > -1e-12 && t_det < 1e-12)
        return false;
    const double t_white[3] = {white_x / white_y, 1.0, (1.0 - white_x - white_y) / white_y};
    // The primaries' strengths that make white (Cramer's rule).
    double t_scale[3];
    for (int c = 0; c < 3; c++)
    {
        double t_n[3][3];
        for (int r = 0; r < 3; r++)
            for (int k = 0; k < 3; k++)
                t_n[r][k] = k == c ? t_white[r] : t_m[r][k];
        // Column c is replaced by white and the determinant divided by the original one, which
        // gives the strength of primary c.
        t_scale[c] = (t_n[0][0] * (t_n[1][1] * t_n[2][2] - t_n[1][2] * t_n[2][1]) -
                      t_n[0][1] * (t_n[1][0] * t_n[2][2] - t_n[1][2] * t_n[2][0]) +
                      t_n[0][2] * (t_n[1][0] * t_n[2][1] - t_n[1][1] * t_n[2][0])) /
                     t_det;
    }
    // Scaling each column by its strength makes every row sum to white's component, so RGB (1, 1,
    // 1) maps to white.
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            r_matrix[r][c] = t_m[r][c] * t_scale[c];
    return true;
}
