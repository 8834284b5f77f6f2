// The driver's pointer, keyboard-state, cursor, display and colour-transform
// operations, and the check that the pointer left the stack under it.
#if defined(_WIN32)

#include "platform/windows/win32-pointer.h"

#include "engine/exec/global-settings.h"
#include "engine/objects/image/formats/image-bitmap.h"
#include "engine/objects/image/image-cursors.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/script-state.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"
#include "engine/render/pixel-scale.h"
#include "engine/runtime/pending-messages.h"
#include "platform/windows/logic/win32-input.h"
#include "platform/windows/script-host.h"
#include "platform/windows/win32-keys.h"
#include "platform/windows/win32-system.h"
#include "platform/windows/win32-text.h"
#include "platform/windows/win32-ui-driver.h"

#include <icm.h>
#include <imm.h>
#include <mmsystem.h>

#include <cstring>
#include <cwchar>
#include <new>

namespace
{

// ---- entry points looked up once ----

using GetDpiForMonitorFunction = HRESULT(WINAPI *)(HMONITOR, int, UINT *, UINT *);

// The per-monitor DPI of shcore, where Windows has it.
GetDpiForMonitorFunction DpiForMonitor()
{
    // The looked flag is separate from the pointer, so a failed lookup is remembered too: a
    // Windows without shcore gives null each time without another search.
    static bool s_looked = false;
    static GetDpiForMonitorFunction s_function = nullptr;
    if (!s_looked)
    {
        s_looked = true;
        HMODULE t_module = GetModuleHandleA("shcore.dll");
        if (t_module == nullptr)
            t_module = LoadLibraryA("shcore.dll");
        if (t_module != nullptr)
            s_function = reinterpret_cast<GetDpiForMonitorFunction>(
                reinterpret_cast<void *>(GetProcAddress(t_module, "GetDpiForMonitor")));
    }
    return s_function;
}

// Gives the stack under the pointer, but null unless the event queue's liveness check is installed
// and confirms it. The global may outlive its stack, so it is not to be dereferenced before that
// check.
TQStack *MouseStack()
{
    const TQEventStackSeam &t_seam = TQEventGetStackSeam();
    if (g_mouse_stack == nullptr || t_seam.stack_is_alive == nullptr || !t_seam.stack_is_alive(g_mouse_stack))
        return nullptr;
    return g_mouse_stack;
}

HWND WindowOf(TQStack *stack)
{
    return stack != nullptr && stack->hasWindow() ? reinterpret_cast<HWND>(stack->getWindow()) : nullptr;
}

void CALLBACK LeaveTimerFired(UINT, UINT, DWORD_PTR hidden_window, DWORD_PTR, DWORD_PTR)
{
    // A multimedia-timer thread: it touches nothing of the driver's and
    // only tells the main thread, which forgets the timer's id.
    PostMessageW(reinterpret_cast<HWND>(hidden_window), WM_APP, 0, 0);
}

// The kind decides how the value is read and who owns it: 0 shows no pointer, 1 holds the number
// of a system cursor, 2 holds an icon handle that freeCursor destroys with the record. Null means
// out of memory.
TQCursor *NewCursor(uint32_t kind, uintptr_t value)
{
    return new (std::nothrow) TQCursor{kind, value};
}

// ---- displays ----

struct DisplayFill
{
    // Carried through the monitor enumeration: count is the number of slots allocated in displays,
    // and numbering keeps its state from one callback to the next.
    TQWin32UIDriver *driver;
    TQDisplay *displays;
    uint32_t count;
    TQWin32DisplayNumbering numbering;
};

// A RECT's right and bottom edges are exclusive, so plain differences give the size: left -1920
// and right 0 become x -1920 and width 1920. The results are held in 16 bits.
TQRectangle RectOf(const RECT &rect)
{
    return TQRectangle{int16_t(rect.left), int16_t(rect.top), uint16_t(rect.right - rect.left),
                       uint16_t(rect.bottom - rect.top)};
}

// Asks for the monitor's effective DPI (type 0). Where the function is absent, fails or reports
// zero, the driver's own system-wide DPI is used instead.
float MonitorScale(TQWin32UIDriver *driver, HMONITOR monitor)
{
    UINT t_x = 0, t_y = 0;
    if (GetDpiForMonitorFunction t_function = DpiForMonitor())
        if (SUCCEEDED(t_function(monitor, 0, &t_x, &t_y)) && t_x != 0 && t_y != 0)
            return TQWin32PixelScaleOfDpi(t_x, t_y);
    return TQWin32PixelScaleOfDpi(driver->m_horizontal_dpi, driver->m_vertical_dpi);
}

BOOL CALLBACK CountMonitor(HMONITOR, HDC, LPRECT, LPARAM context)
{
    (*reinterpret_cast<uint32_t *>(context))++;
    return TRUE;
}

// Returns TRUE even for a monitor it passes over, because FALSE would end the enumeration and make
// getDisplayList take its single-display fallback.
BOOL CALLBACK FillMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM context)
{
    DisplayFill &t_fill = *reinterpret_cast<DisplayFill *>(context);
    MONITORINFO t_info = {};
    t_info.cbSize = sizeof t_info;
    if (!GetMonitorInfoA(monitor, &t_info))
        return TRUE;
    uint32_t t_index = 0;
    // The numbering is told whether this is the primary display and how many slots there are. When
    // it gives no index, nothing is written for this monitor.
    if (!TQWin32NextDisplayIndex(t_fill.numbering, (t_info.dwFlags & MONITORINFOF_PRIMARY) != 0, t_fill.count,
                                 t_index))
        return TRUE;
    TQDisplay &t_display = t_fill.displays[t_index];
    t_display.index = t_index;
    t_display.pixel_scale = MonitorScale(t_fill.driver, monitor);
    // Windows reports screen coordinates, while the engine's display records are in logical ones,
    // so both rectangles are converted.
    t_display.viewport = t_fill.driver->screenToLogicalRect(RectOf(t_info.rcMonitor));
    t_display.workarea = t_fill.driver->screenToLogicalRect(RectOf(t_info.rcWork));
    return TRUE;
}

// ---- colour transforms ----

// The display profile's transform of a calibrated RGB space: the space's
// primaries in XYZ as the colour space record wants them.
HTRANSFORM CalibratedTransform(const TQColorSpaceInfo &info, HANDLE display_profile)
{
    double t_matrix[3][3];
    // Written as a negated comparison so that a NaN gamma is refused along with zero and negative
    // ones; the division further down relies on a positive gamma.
    if (!(info.gamma > 0.0) ||
        !TQWin32RgbToXyz(info.white_x, info.white_y, info.red_x, info.red_y, info.green_x, info.green_y, info.blue_x,
                         info.blue_y, t_matrix))
        return nullptr;
    LOGCOLORSPACEA t_space = {};
    t_space.lcsSignature = 0x50534F43;  // "PSOC"
    t_space.lcsVersion = 0x400;
    t_space.lcsSize = sizeof t_space;
    t_space.lcsCSType = LCS_CALIBRATED_RGB;
    t_space.lcsIntent = LCS_GM_GRAPHICS;
    // Each column of the matrix is one primary and its rows are X, Y and Z, so the endpoints are
    // listed in the matrix's column order: red, green, blue.
    CIEXYZ *t_endpoints[3] = {&t_space.lcsEndpoints.ciexyzRed, &t_space.lcsEndpoints.ciexyzGreen,
                              &t_space.lcsEndpoints.ciexyzBlue};
    for (int t_column = 0; t_column < 3; t_column++)
    {
        // The endpoints are fixed-point numbers with 30 fraction bits, hence the factor of 2 to
        // the 30th: 0.5 is stored as 536870912.
        t_endpoints[t_column]->ciexyzX = FXPT2DOT30(t_matrix[0][t_column] * 1073741824.0);
        t_endpoints[t_column]->ciexyzY = FXPT2DOT30(t_matrix[1][t_column] * 1073741824.0);
        t_endpoints[t_column]->ciexyzZ = FXPT2DOT30(t_matrix[2][t_column] * 1073741824.0);
    }
    // The reciprocal of the gamma as 16.16 fixed point, of which the top 8 fraction bits are
    // filled. Gamma 1.0 gives 256, shifted to 65536; gamma 2.2 gives 116, shifted to 29696, about
    // 0.453.
    DWORD t_gamma = DWORD(uint16_t(256.0 / info.gamma)) << 8;
    t_space.lcsGammaRed = t_gamma;
    t_space.lcsGammaGreen = t_gamma;
    t_space.lcsGammaBlue = t_gamma;
    return CreateColorTransformA(&t_space, display_profile, nullptr, 0);
}

// Builds a transform from an embedded profile to the display's. r_cmyk is written only once the
// profile's header has been read, so the caller must set it beforehand.
HTRANSFORM ProfileTransform(const TQColorSpaceInfo &info, HANDLE display_profile, bool &r_cmyk)
{
    if (info.profile == nullptr || info.profile_size == 0)
        return nullptr;
    PROFILE t_profile = {};
    t_profile.dwType = PROFILE_MEMBUFFER;
    // The cast drops const because the structure has no read-only form; the profile is opened with
    // PROFILE_READ.
    t_profile.pProfileData = const_cast<void *>(info.profile);
    t_profile.cbDataSize = DWORD(info.profile_size);
    HPROFILE t_source = OpenColorProfileA(&t_profile, PROFILE_READ, FILE_SHARE_READ, OPEN_EXISTING);
    if (t_source == nullptr)
        return nullptr;
    HTRANSFORM t_transform = nullptr;
    PROFILEHEADER t_header = {};
    if (GetColorProfileHeader(t_source, &t_header))
    {
        // Remembered because a transform does not tell its input layout: transformImageColors
        // needs it to choose between CMYK and RGB quads.
        r_cmyk = t_header.phDataColorSpace == 0x434D594B;  // "CMYK"
        // The order is the direction of the conversion, source first and display second. The
        // single intent serves both profiles.
        HPROFILE t_profiles[2] = {t_source, display_profile};
        DWORD t_intents[1] = {INTENT_RELATIVE_COLORIMETRIC};
        t_transform = CreateMultiProfileTransform(t_profiles, 2, t_intents, 1, 0, INDEX_DONT_CARE);
    }
    // The source profile is closed whether or not a transform was made, which leaves the caller
    // just the transform to release.
    CloseColorProfile(t_source);
    return t_transform;
}

// ---- DPI awareness ----

template <typename Function>
Function LookUp(const char *module, const char *name)
{
    // Finds a module that is already loaded and takes no reference to it, so there is nothing to
    // free. A missing module and a missing function both give null.
    HMODULE t_module = GetModuleHandleA(module);
    return t_module != nullptr ? reinterpret_cast<Function>(reinterpret_cast<void *>(GetProcAddress(t_module, name)))
                               : nullptr;
}

// Whether the program's manifest declares it DPI-aware ("dpiAware" true).
bool ManifestDeclaresDpiAware()
{
    using QueryFunction = BOOL(WINAPI *)(DWORD, HANDLE, LPCWSTR, LPCWSTR, LPWSTR, SIZE_T, SIZE_T *);
    static QueryFunction s_query = LookUp<QueryFunction>("kernel32.dll", "QueryActCtxSettingsW");
    if (s_query == nullptr)
        return false;
    SIZE_T t_needed = 0;
    wchar_t t_small[8] = {};
    // Eight characters hold "true" and its terminator, so the usual case needs no allocation. The
    // match is exact: "true/pm" also fits, with its terminator, but does not count as declared.
    if (s_query(0, nullptr, nullptr, L"dpiAware", t_small, 8, &t_needed))
        return wcscmp(t_small, L"true") == 0;
    // Only a value too long for the small buffer is worth a second try; t_needed then holds the
    // size to allocate. Any other error means no declaration could be read.
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || t_needed == 0)
        return false;
    wchar_t *t_buffer = new (std::nothrow) wchar_t[t_needed];
    if (t_buffer == nullptr)
        return false;
    bool t_declared = s_query(0, nullptr, nullptr, L"dpiAware", t_buffer, t_needed, &t_needed) &&
                      wcscmp(t_buffer, L"true") == 0;
    delete[] t_buffer;
    return t_declared;
}

// Asking has a side effect: when the manifest declares awareness, the process is first made
// DPI-aware, and then Windows is asked whether that holds. Both the declaration and the
// confirmation are needed for true.
bool PixelScalingSupported()
{
    using AwareFunction = BOOL(WINAPI *)();
    static AwareFunction s_set = LookUp<AwareFunction>("user32.dll", "SetProcessDPIAware");
    static AwareFunction s_is = LookUp<AwareFunction>("user32.dll", "IsProcessDPIAware");
    bool t_declared = ManifestDeclaresDpiAware();
    if (t_declared && s_set != nullptr)
        s_set();
    return t_declared && s_is != nullptr && s_is();
}

bool PixelScaleFixed()
{
    return false;
}

// The result is always above zero, with 1.0 standing in when there is no screen context or the
// computed scale is not positive, so it can be used as a divisor.
float SystemPixelScale()
{
    HDC t_screen = GetDC(nullptr);
    if (t_screen == nullptr)
        return 1.0f;
    float t_scale = TQWin32PixelScaleOfDpi(uint32_t(GetDeviceCaps(t_screen, LOGPIXELSX)),
                                           uint32_t(GetDeviceCaps(t_screen, LOGPIXELSY)));
    ReleaseDC(nullptr, t_screen);
    return t_scale > 0.0f ? t_scale : 1.0f;
}

void PixelScaleChanged() {}

// The entries go by position, and SystemPixelScale fills two of the slots.
const TQPixelScalePlatform kPixelScalePlatform = {PixelScalingSupported, PixelScaleFixed, SystemPixelScale,
                                                  SystemPixelScale, PixelScaleChanged};

}  // namespace

const TQPixelScalePlatform &TQWin32PixelScalePlatform()
{
    return kPixelScalePlatform;
}

// transform is null for a colour space that is neither calibrated nor profile-based. Such a record
// is valid, but transformImageColors answers false for it.
struct TQColorTransform
{
    HTRANSFORM transform;
    bool source_is_cmyk;
};

// ---- shared pointer state ----

TQWin32PointerState &TQWin32Pointer()
{
    // Made at the first call and shared by all callers: the pointer check reads the capture window
    // from it, and setInputMethodPosition leaves the candidate position in it.
    static TQWin32PointerState s_pointer;
    return s_pointer;
}

// Arms a single check half a second ahead. A nonzero m_leave_timer means one is pending, so
// repeated calls do not pile up timers, and without the hidden window the callback would have
// nowhere to post.
void TQWin32StartLeaveTimer(TQWin32UIDriver *driver)
{
    if (driver->m_leave_timer != 0)
        return;
    if (driver->m_hidden_window == nullptr)
        return;
    // A failed timeSetEvent returns 0, which reads as no timer pending, so a later call may try
    // again.
    driver->m_leave_timer = timeSetEvent(500, 100, LeaveTimerFired, reinterpret_cast<DWORD_PTR>(driver->m_hidden_window),
                                         TIME_ONESHOT);
}

// Tells the dispatcher when the pointer is no longer over the mouse stack's window. While the
// pointer stays inside, each timer message arms the next timer, so the check repeats about every
// half second.
void TQWin32CheckPointerLeft(TQWin32UIDriver *driver, bool from_timer_message)
{
    // A one-shot timer that fired is gone.
    if (from_timer_message)
        driver->m_leave_timer = 0;
    // This must come after the timer's id is cleared, since TQWin32StartLeaveTimer does nothing
    // while the id is nonzero.
    TQStack *t_stack = MouseStack();
    HWND t_window = WindowOf(t_stack);
    if (t_window == nullptr || g_dispatch == nullptr || g_dispatch->getActivePopup() != nullptr)
        return;
    // While a window has the capture or the pointer is grabbed, a pointer outside the window has
    // not left it for the engine. The timer's message skips this test.
    if (!from_timer_message &&
        (TQWin32Pointer().capture_window != nullptr || driver->m_pointer_grabbed))
        return;
    POINT t_pointer;
    RECT t_rect;
    // The whole window counts, frame and title bar included. If Windows cannot give the position
    // or the rectangle, the pointer counts as outside.
    bool t_inside = GetCursorPos(&t_pointer) && GetWindowRect(t_window, &t_rect) && PtInRect(&t_rect, t_pointer);
    if (t_inside)
    {
        if (from_timer_message)
            TQWin32StartLeaveTimer(driver);
        return;
    }
    g_dispatch->windowMouseLeave(reinterpret_cast<TQWindowId>(t_window));
    g_dispatch->windowPointerLeft();
}

// ---- cursors ----

void TQWin32UIDriver::resetCursors()
{
    // Nothing may go on naming a record about to be freed.
    if (g_dispatch != nullptr)
        g_dispatch->forgetResetCursors();
    // The bound must agree with the one in getStandardCursor and with the size of m_cursors. For
    // each index an image from the open stacks comes first, then the matching system cursor, then
    // a record that shows no pointer.
    for (uint32_t i = 0; i < 29; i++)
    {
        freeCursor(m_cursors[i]);
        // Cleared before the image search and cursor creation, so that the slot does not hold a
        // freed record while they run.
        m_cursors[i] = nullptr;
        if (TQImage *t_image = TQImageFindInOpenStacks(i))
            m_cursors[i] = t_image->createCursor();
        else if (uint32_t t_system = TQWin32SystemCursorOf(i))
            m_cursors[i] = NewCursor(1, t_system);
        else
            m_cursors[i] = NewCursor(0, 0);
    }
}

// An index out of range gives null, which setCursor treats like kind 0 and shows no pointer.
TQCursor *TQWin32UIDriver::getStandardCursor(uint32_t index)
{
    return index < 29 ? m_cursors[index] : nullptr;
}

void TQWin32UIDriver::setCursor(TQWindowId, TQCursor *cursor)
{
    if (cursor == nullptr || cursor->kind == 0)
        SetCursor(nullptr);
    else if (cursor->kind == 1)
        SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(cursor->value)));
    else
        SetCursor(reinterpret_cast<HCURSOR>(cursor->value));
}

// The returned record owns the icon. If the icon cannot be made, a record of kind 2 with value 0
// still comes back: setCursor then shows no pointer and freeCursor has no handle to destroy.
TQCursor *TQWin32UIDriver::createCursor(TQImageBitmap *image, int16_t hot_x, int16_t hot_y)
{
    if (image == nullptr)
        return nullptr;
    HICON t_icon = nullptr;
    if (!createIconFromImage(image, int32_t(image->width), int32_t(image->height), true, hot_x, hot_y, t_icon))
        t_icon = nullptr;
    TQCursor *t_cursor = NewCursor(2, reinterpret_cast<uintptr_t>(t_icon));
    if (t_cursor == nullptr && t_icon != nullptr)
        DestroyIcon(t_icon);
    return t_cursor;
}

void TQWin32UIDriver::getCursorLimits(TQCursorLimits &r_limits)
{
    HDC t_screen = GetDC(nullptr);
    // Without a screen context the depth counts as 0, so colour cursors are reported as
    // unavailable.
    int t_bits = t_screen != nullptr ? GetDeviceCaps(t_screen, BITSPIXEL) : 0;
    if (t_screen != nullptr)
        ReleaseDC(nullptr, t_screen);
    // Windows XP (5.1) and later draw large colour cursors with alpha.
    if (g_win32_version_word >= 0x50100)
    {
        r_limits.largest = 128;
        r_limits.colour = t_bits >= 24;
    }
    else
    {
        r_limits.largest = uint32_t(GetSystemMetrics(SM_CXCURSOR));
        r_limits.colour = false;
    }
    // Alpha has a lower threshold than large colour cursors: a version word of 0x50000 gets alpha,
    // but the system's cursor size and no colour.
    r_limits.alpha = g_win32_version_word >= 0x50000;
    r_limits.two_colour = !r_limits.alpha;
}

void TQWin32UIDriver::freeCursor(TQCursor *cursor)
{
    if (cursor == nullptr)
        return;
    if (cursor->kind == 2 && cursor->value != 0)
        DestroyIcon(reinterpret_cast<HICON>(cursor->value));
    delete cursor;
}

// ---- displays ----

bool TQWin32UIDriver::canCacheDisplays()
{
    return true;
}

bool TQWin32UIDriver::getDisplayList(bool, TQDisplay *&r_displays, uindex_t &r_count)
{
    uint32_t t_count = 0;
    if (!EnumDisplayMonitors(nullptr, nullptr, CountMonitor, reinterpret_cast<LPARAM>(&t_count)) || t_count == 0)
        t_count = 1;
    TQDisplay *t_displays = nullptr;
    bool t_filled = false;
    if (TQMemoryAllocateZeroedArray(t_count, t_displays))
    {
        DisplayFill t_fill = {this, t_displays, t_count, {}};
        t_filled = EnumDisplayMonitors(nullptr, nullptr, FillMonitor, reinterpret_cast<LPARAM>(&t_fill)) != FALSE;
        if (!t_filled)
            TQMemoryFreeArray(t_displays);
    }
    if (!t_filled)
    {
        t_count = 1;
        if (!TQMemoryAllocateZeroedArray(t_count, t_displays))
            return false;
        t_displays[0].index = 0;
        t_displays[0].pixel_scale = 1.0f;
        t_displays[0].viewport = TQRectangle{0, 0, getWidth(), getHeight()};
        RECT t_work = {0, 0, LONG(getWidth()), LONG(getHeight())};
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &t_work, 0);
        t_displays[0].workarea = screenToLogicalRect(RectOf(t_work));
    }
    r_displays = t_displays;
    r_count = t_count;
    return true;
}

// Windows below mode 5 are held to the global bounding rectangle. That rectangle is also what
// remains for menus and popups if the monitor cannot be queried.
void TQWin32UIDriver::boundRect(TQRectangle &x_rect, bool title, uint32_t window_mode)
{
    TQRectangle t_bound = g_windowboundingrect;
    if (window_mode >= 5)
    {
        // Menus and popups stay on the display that holds them.
        RECT t_rect = {x_rect.x, x_rect.y, x_rect.x + x_rect.width, x_rect.y + x_rect.height};
        // Monitors are looked up in screen coordinates, so the rectangle is converted for the
        // lookup and the work area is converted back.
        TQRectangle t_screen = logicalToScreenRect(x_rect);
        t_rect = {t_screen.x, t_screen.y, t_screen.x + t_screen.width, t_screen.y + t_screen.height};
        MONITORINFO t_info = {};
        t_info.cbSize = sizeof t_info;
        if (GetMonitorInfoA(MonitorFromRect(&t_rect, MONITOR_DEFAULTTONEAREST), &t_info))
            t_bound = screenToLogicalRect(RectOf(t_info.rcWork));
    }
    x_rect = TQWin32BoundRect(x_rect, t_bound, title);
}

// When Windows refuses the position, the results are not written, so the caller's earlier values
// stand.
void TQWin32UIDriver::queryMouse(int16_t &r_x, int16_t &r_y)
{
    POINT t_point;
    if (!GetCursorPos(&t_point))
        return;
    TQPoint t_logical = screenToLogicalPoint(TQPoint{int16_t(t_point.x), int16_t(t_point.y)});
    r_x = t_logical.x;
    r_y = t_logical.y;
}

void TQWin32UIDriver::setMouse(int16_t x, int16_t y)
{
    TQPoint t_screen = logicalToScreenPoint(TQPoint{x, y});
    SetCursorPos(t_screen.x, t_screen.y);
}

// ---- colour transforms ----

TQColorTransform *TQWin32UIDriver::createColorTransform(const TQColorSpaceInfo &info)
{
    HTRANSFORM t_transform = nullptr;
    bool t_cmyk = false;
    if (info.kind == TQColorSpaceInfo::kCalibrated)
    {
        t_transform = CalibratedTransform(info, m_colour_profile);
        if (t_transform == nullptr)
            return nullptr;
    }
    else if (info.kind == TQColorSpaceInfo::kICCProfile)
    {
        t_transform = ProfileTransform(info, m_colour_profile, t_cmyk);
        if (t_transform == nullptr)
            return nullptr;
    }
    TQColorTransform *t_record = new (std::nothrow) TQColorTransform{t_transform, t_cmyk};
    if (t_record == nullptr && t_transform != nullptr)
        DeleteColorTransform(t_transform);
    return t_record;
}

void TQWin32UIDriver::freeColorTransform(TQColorTransform *transform)
{
    if (transform == nullptr)
        return;
    if (transform->transform != nullptr)
        DeleteColorTransform(transform->transform);
    delete transform;
}

bool TQWin32UIDriver::transformImageColors(TQColorTransform *transform, TQImageBitmap *bitmap)
{
    if (transform == nullptr || transform->transform == nullptr || bitmap == nullptr)
        return false;
    // 773: the colour system's 32-bit CMYK quads.
    BMFORMAT t_input = transform->source_is_cmyk ? BMFORMAT(773) : BM_xRGBQUADS;
    // Converts in place: input and output pixels both take four bytes, so the same buffer and
    // stride serve for both.
    return TranslateBitmapBits(transform->transform, bitmap->pixels, t_input, DWORD(bitmap->width),
                               DWORD(bitmap->height), bitmap->stride, bitmap->pixels, BM_xRGBQUADS, bitmap->stride,
                               nullptr, 0) != FALSE;
}

// ---- the keyboard and the buttons ----

void TQWin32UIDriver::handlePendingExposes()
{
    MSG t_message;
    // Windows keeps reporting WM_PAINT until the window's update region is validated, so the loop
    // ends because the dispatched messages paint. Input messages stay in the queue.
    while (PeekMessageW(&t_message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
        DispatchMessageW(&t_message);
}

// Looks at most once for each time g_win32_abort_check is set. Every abort key found is removed
// from the stored messages, even if TQDispatchAbortKeyPressed then declines the abort.
bool TQWin32UIDriver::abortKeyPressed()
{
    if (g_win32_abort_check == 0)
        return false;
    g_win32_abort_check = 0;
    // Key presses still in Windows's queue join the stored messages, where
    // the abort keys are looked for, each with the modifiers it came with:
    // Control is often up again by the time of the look. Their keys are
    // translated when they replay; the plain code is enough to know the
    // period.
    uint32_t t_modifiers = g_modifier_state;
    MSG t_message;
    while (PeekMessageA(&t_message, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE))
    {
        // GetKeyState follows the messages taken so far, so it gives the keys as they were at this
        // press, not as they are now. The global is put back after the loop.
        g_modifier_state = TQWin32ModifiersFromKeys(GetKeyState);
        queueNativeMessage(t_message.hwnd, t_message.message, t_message.wParam, t_message.lParam,
                           TQWin32KeyTableLookup(uint32_t(t_message.wParam), false));
    }
    g_modifier_state = t_modifiers;
    bool t_found = false;
    TQWin32QueuedMessage *t_node = m_queued_messages;
    while (t_node != nullptr)
    {
        // The list is a ring whose last node leads back to the head. Both the successor and the
        // end test are taken before any removal, since removal frees the node and can move the
        // head. With A and B stored and A removed, B becomes the head, finds itself as its own
        // successor and ends the walk.
        TQWin32QueuedMessage *t_next = t_node->nextMessage();
        bool t_last = t_next == m_queued_messages;
        if (t_node->message == WM_KEYDOWN &&
            TQWin32IsAbortKey(uint32_t(t_node->wparam), t_node->key_code,
                              (t_node->modifiers & kTQWin32ModifierControl) != 0))
        {
            t_node->removeFromList(m_queued_messages);
            delete t_node;
            t_found = true;
        }
        // The list is empty once its sole node has been removed, and t_next would then name freed
        // memory.
        if (t_last || m_queued_messages == nullptr)
            break;
        t_node = t_next;
    }
    return t_found && TQDispatchAbortKeyPressed();
}

// Reads the keys as they are at this moment, whatever messages are still waiting, unlike the
// per-message reading in abortKeyPressed.
uint16_t TQWin32UIDriver::queryModifiers()
{
    return TQWin32ModifiersFromKeys(GetAsyncKeyState);
}

bool TQWin32UIDriver::getMouseButtonState(uint16_t button, bool &r_aborted)
{
    static double s_last_poll = 0.0;
    r_aborted = false;
    double t_now = TQEngineClockNow();
    // Polls less than 9 ms apart wait first, so a script looping on the button yields time: a poll
    // 4 ms after the last one waits, one 20 ms after does not. A true result from wait is passed
    // on as an abort.
    if (t_now - s_last_poll < 0.009 && wait(0.009, false, false))
    {
        r_aborted = true;
        return false;
    }
    s_last_poll = TQEngineClockNow();
    // GetAsyncKeyState reports physical buttons, so a swapped mouse has to be mapped here for 1 to
    // stay the primary button and 3 the secondary.
    bool t_swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
    int t_primary = t_swapped ? VK_RBUTTON : VK_LBUTTON;
    int t_secondary = t_swapped ? VK_LBUTTON : VK_RBUTTON;
    switch (button)
    {
    // Button 0 asks for any of the three, so swapping makes no difference.
    case 0:
        return GetAsyncKeyState(VK_LBUTTON) < 0 || GetAsyncKeyState(VK_RBUTTON) < 0 ||
               GetAsyncKeyState(VK_MBUTTON) < 0;
    case 1:
        return GetAsyncKeyState(t_primary) < 0;
    case 2:
        return GetAsyncKeyState(VK_MBUTTON) < 0;
    case 3:
        return GetAsyncKeyState(t_secondary) < 0;
    default:
        return false;
    }
}

// Looks for a finished click among the stored messages and takes it out, so that it is not also
// replayed as an ordinary press and release.
bool TQWin32UIDriver::getMouseClick(uint16_t button, bool &r_abort)
{
    r_abort = false;
    MSG t_message;
    // Waiting mouse messages join the end of the stored ones first, so the search sees both in
    // order of arrival.
    while (PeekMessageW(&t_message, nullptr, WM_MOUSEFIRST, WM_MOUSEHWHEEL, PM_REMOVE))
        queueNativeMessage(t_message.hwnd, t_message.message, t_message.wParam, t_message.lParam, 0);
    if (m_queued_messages == nullptr)
        return false;

    // The stored messages in order, as numbers, to find the click in.
    uint32_t t_count = 0;
    TQWin32QueuedMessage *t_node = m_queued_messages;
    // The list is a ring and known not to be empty, so the walk tests for the head after each
    // step.
    do
    {
        t_count++;
        t_node = t_node->nextMessage();
    } while (t_node != m_queued_messages);
    uint32_t *t_numbers = nullptr;
    TQWin32QueuedMessage **t_nodes = nullptr;
    // If the first allocation fails the second is not tried, so t_numbers is the only array that
    // can need freeing here.
    if (!TQMemoryAllocateZeroedArray(t_count, t_numbers) || !TQMemoryAllocateZeroedArray(t_count, t_nodes))
    {
        TQMemoryFreeArray(t_numbers);
        return false;
    }
    t_node = m_queued_messages;
    for (uint32_t i = 0; i < t_count; i++, t_node = t_node->nextMessage())
    {
        t_numbers[i] = t_node->message;
        t_nodes[i] = t_node;
    }
    size_t t_press = 0, t_release = 0;
    uint32_t t_physical = 0;
    bool t_clicked = false;
    if (TQWin32FindClick(t_numbers, t_count, button, t_press, t_release, t_physical))
    {
        g_button_mask |= t_physical;
        // A release index at or past t_count means a press without its release: with 5 messages, 5
        // is no message. The button is then marked as down, both messages stay stored and the
        // answer is false.
        if (t_release < t_count)
        {
            g_button_mask &= ~t_physical;
            TQWin32QueuedMessage *t_up = t_nodes[t_release];
            TQPoint t_position = screenToLogicalPoint(
                TQPoint{int16_t(LOWORD(t_up->lparam)), int16_t(HIWORD(t_up->lparam))});
            if (g_dispatch != nullptr)
                g_dispatch->mouseClickTaken(t_position);
            // The click's position has been read from the release by now, which must happen before
            // the nodes are deleted. Messages between the two stay in the list.
            t_nodes[t_press]->removeFromList(m_queued_messages);
            delete t_nodes[t_press];
            t_up->removeFromList(m_queued_messages);
            delete t_up;
            t_clicked = true;
        }
    }
    TQMemoryFreeArray(t_numbers);
    TQMemoryFreeArray(t_nodes);
    return t_clicked;
}

// ---- fonts, the input method and other languages ----

uint8_t TQWin32UIDriver::getFontCharset(TQNameRef font)
{
    LOGFONTW t_font = {};
    t_font.lfCharSet = DEFAULT_CHARSET;
    TQStringRef t_name = TQNameGetString(font);
    uindex_t t_length = TQStringGetLength(t_name);
    // The face name has room for 32 characters; stopping at 31 leaves the zero from the
    // initialisation as its terminator.
    if (t_length > 31)
        t_length = 31;
    for (uindex_t i = 0; i < t_length; i++)
        t_font.lfFaceName[i] = wchar_t(TQStringGetCharAtIndex(t_name, i));
    HDC t_dc = m_extra_dc != nullptr ? m_extra_dc : m_source_dc;
    HFONT t_handle = CreateFontIndirectW(&t_font);
    if (t_dc == nullptr || t_handle == nullptr)
    {
        if (t_handle != nullptr)
            DeleteObject(t_handle);
        return 0;
    }
    HGDIOBJ t_old = SelectObject(t_dc, t_handle);
    // Windows chooses a real font when this one is selected, and the character set reported is
    // that font's, not the DEFAULT_CHARSET asked for.
    int t_charset = GetTextCharset(t_dc);
    // The earlier font goes back first, because a font still selected into a device context must
    // not be deleted.
    SelectObject(t_dc, t_old);
    DeleteObject(t_handle);
    return uint8_t(TQWin32EngineCharsetOfWindowsCharset(uint32_t(t_charset)));
}

void TQWin32UIDriver::resetInputMethod(TQWindowId window)
{
    HWND t_window = reinterpret_cast<HWND>(window);
    HIMC t_context = ImmGetContext(t_window);
    // A window may have no input context; otherwise each one obtained has to be released, as is
    // done after the cancel.
    if (t_context == nullptr)
        return;
    ImmNotifyIME(t_context, NI_COMPOSITIONSTR, CPS_CANCEL, 0);
    ImmReleaseContext(t_window, t_context);
}

void TQWin32UIDriver::setInputMethodPosition(int16_t x, int16_t y)
{
    // Where the candidates go once the input method opens its list.
    TQWin32Pointer().candidates = TQPoint{x, y};
    // The flag is separate because 0, 0 is itself a possible position.
    TQWin32Pointer().candidates_known = true;
}

void TQWin32UIDriver::activateInputMethod(bool) {}

TQScriptEnvironment *TQWin32UIDriver::createScriptEnvironment(TQStringRef language)
{
    char *t_language = nullptr;
    uindex_t t_bytes = 0;
    if (!TQStringConvertToUTF8(language, t_language, t_bytes))
        return nullptr;
    TQScriptEnvironment *t_environment = TQWin32ScriptEnvironmentCreate(t_language);
    // The UTF-8 name is lent only for the length of the create call; it is freed here whether or
    // not an environment came back.
    TQMemoryDeallocate(t_language);
    return t_environment;
}

#endif
