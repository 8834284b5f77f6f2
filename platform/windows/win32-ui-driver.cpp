#if defined(_WIN32)

#include "platform/windows/win32-ui-driver.h"

#include "engine/exec/global-settings.h"
#include "engine/exec/system-environment.h"
#include "engine/objects/image/formats/image-bitmap.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/pixel-scale.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/script-outcome.h"
#include "engine/runtime/system-interface.h"
#include "foundation/bidi.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "graphics/windows/platform-text-dwrite.h"
#include "platform/windows/registry.h"
#include "platform/windows/win32-gdi-bitmaps.h"
#include "platform/windows/win32-printer.h"
#include "platform/windows/windows-version.h"

#include <icm.h>
#include <winspool.h>

#include <cmath>
#include <cstring>
#include <new>

namespace
{

TQWin32UIDriver *s_driver = nullptr;

HWND AsWindow(TQWindowId window)
{
    return reinterpret_cast<HWND>(window);
}

// The program's module, for the window classes.
HINSTANCE ModuleInstance()
{
    return GetModuleHandleW(nullptr);
}

// A new terminated UTF-16 copy; null when memory runs out.
wchar_t *WideCopy(TQStringRef text)
{
    unichar_t *t_wide = nullptr;
    if (text == nullptr || !TQStringConvertToWString(text, t_wide))
        return nullptr;
    return reinterpret_cast<wchar_t *>(t_wide);
}

int16_t ClampCoordinate(double value)
{
    if (value < -32768.0)
        return -32768;
    if (value > 32767.0)
        return 32767;
    return int16_t(value);
}

uint16_t ClampExtent(double value)
{
    if (value < 0.0)
        return 0;
    if (value > 65535.0)
        return 65535;
    return uint16_t(value);
}

// The control panel's "r g b" as a colour.
bool ReadRegistryColour(TQUIDriver &driver, const char *path, TQColor &x_colour)
{
    TQStringRef t_text = TQWin32ReadRegistryColourText(path);
    bool t_parsed = t_text != nullptr && driver.parseColorNoName(t_text, x_colour);
    TQValueRelease(t_text);
    return t_parsed;
}

struct WindowClass
{
    const wchar_t *name;
    UINT style;
    WNDPROC procedure;
};

LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(window, message, wparam, lparam);
}

// Ink numbers to raster operations.
const DWORD kRasterOperations[16] = {
    BLACKNESS, SRCAND,     SRCERASE,  SRCCOPY,    0x220326, 0xAA0029, SRCINVERT, SRCPAINT,
    NOTSRCERASE, 0x990066, DSTINVERT, 0xDD0228, NOTSRCCOPY, MERGEPAINT, 0x7700E6, WHITENESS,
};

}  // namespace

// win32-screens.cpp
LRESULT CALLBACK TQWin32SnapshotWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK TQWin32BackdropWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

TQWin32UIDriver *TQWin32Driver()
{
    return s_driver;
}

TQUIDriver *TQWin32UIDriverCreate()
{
    return new (std::nothrow) TQWin32UIDriver;
}

TQStack *TQWin32FindStackByWindow(HWND window)
{
    if (g_dispatch == nullptr || window == nullptr)
        return nullptr;
    return g_dispatch->findStackOfWindow(reinterpret_cast<TQWindowId>(window));
}

TQWin32UIDriver::TQWin32UIDriver()
{
    s_driver = this;
}

TQWin32UIDriver::~TQWin32UIDriver()
{
    if (m_task_bar_hidden)
        showTaskBar();
    if (m_open_count != 0)
        (void)close(true);
    while (m_queued_messages != nullptr)
        delete static_cast<TQWin32QueuedMessage *>(m_queued_messages->removeFromList(m_queued_messages));
    takeHandedMessages();
    if (m_message_lock != nullptr)
        TQSLockDestroy(m_message_lock);
    TQValueRelease(m_display_name);
    if (s_driver == this)
        s_driver = nullptr;
}

bool TQWin32UIDriver::hasFeature(uint32_t feature)
{
    switch (feature)
    {
    case 0:
        return TQWin32VersionWord() > 0x4FFFF;
    case 1:
    case 2:
    case 3:
        return true;
    default:
        return false;
    }
}

bool TQWin32UIDriver::open()
{
    HINSTANCE t_instance = ModuleInstance();
    HICON t_icon = LoadIconA(t_instance, MAKEINTRESOURCEA(111));
    HMODULE t_theme = LoadLibraryA("UxTheme.dll");
    UINT t_shadow = t_theme != nullptr ? CS_DROPSHADOW : 0;
    if (t_theme != nullptr)
        FreeLibrary(t_theme);
    const WindowClass kClasses[] = {
        {L"TQWinClassW", CS_DBLCLKS, TQWin32WindowProc},
        {L"TQWinClass", CS_DBLCLKS, TQWin32WindowProc},
        {L"TQPopupWinClass", CS_DBLCLKS | CS_SAVEBITS, TQWin32WindowProc},
        {L"TQMenuWinClass", CS_DBLCLKS | CS_SAVEBITS | t_shadow, TQWin32WindowProc},
        {L"TQVideoWinClass", CS_HREDRAW | CS_VREDRAW, PlainWindowProc},
        {L"TQSnapshotWinClass", CS_CLASSDC | CS_DBLCLKS, TQWin32SnapshotWindowProc},
        {L"TQBackdropWinClass", CS_CLASSDC, TQWin32BackdropWindowProc},
    };
    for (const WindowClass &t_class : kClasses)
    {
        WNDCLASSW t_record = {};
        t_record.style = t_class.style;
        t_record.lpfnWndProc = t_class.procedure;
        t_record.cbWndExtra = 4;
        t_record.hInstance = t_instance;
        t_record.hIcon = t_icon;
        t_record.lpszMenuName = L"Kestrix";
        t_record.lpszClassName = t_class.name;
        // A second open finds its classes still there.
        if (RegisterClassW(&t_record) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        {
            TQScriptOutcomePutResult("can't register the window classes");
            return false;
        }
    }

    m_source_dc = CreateCompatibleDC(nullptr);
    m_destination_dc = CreateCompatibleDC(nullptr);
    m_red_mask = 0xFF0000;
    m_green_mask = 0xFF00;
    m_blue_mask = 0xFF;
    setPixelLayout(TQPixelLayout{16, 8, 0, 8, 8, 8});
    setStandardColors(TQColor{0, 0, 0}, TQColor{0xFFFF, 0xFFFF, 0xFFFF}, TQColor{0x8080, 0x8080, 0x8080},
                      TQColor{0xDCDC, 0xDCDC, 0xDCDC});

    m_system_colors.hilite = TQColor{0, 0x7878, 0xD7D7};
    m_system_colors.button_hilite = m_system_colors.hilite;
    m_system_colors.accent = TQColor{0xC0C0, 0xC0C0, 0xC0C0};
    (void)ReadRegistryColour(*this, "HKEY_CURRENT_USER\\Control Panel\\Colors\\Hilight", m_system_colors.hilite);
    m_system_colors.button_hilite = m_system_colors.hilite;
    (void)ReadRegistryColour(*this,
                             TQWin32VersionWord() > 0x40000 ? "HKEY_CURRENT_USER\\Control Panel\\Colors\\MenuBar"
                                                            : "HKEY_CURRENT_USER\\Control Panel\\Colors\\Menu",
                             m_system_colors.accent);

    for (HDC t_dc : {m_source_dc, m_destination_dc})
        if (t_dc != nullptr)
        {
            SetBkMode(t_dc, OPAQUE);
            SetBkColor(t_dc, RGB(0xDC, 0xDC, 0xDC));
            SetTextColor(t_dc, RGB(0, 0, 0));
        }

    m_leave_timer = 0;
    m_pointer_grabbed = false;
    m_main_thread = GetCurrentThreadId();
    if (m_message_lock == nullptr && !TQSLockCreate(m_message_lock))
        return false;
    m_hidden_window = CreateWindowExA(WS_EX_LEFT, "TQWinClass", "TQdummy", WS_POPUP, 0, 0, 8, 8, nullptr, nullptr,
                                      t_instance, nullptr);
    if (m_hidden_window == nullptr || m_source_dc == nullptr || m_destination_dc == nullptr)
    {
        // Under wine without an X server no window can be made.
        TQScriptOutcomePutResult("can't open display");
        (void)close(true);
        return false;
    }

    g_blinkrate = GetCaretBlinkTime();
    g_doubleclickinterval = GetDoubleClickTime();

    m_open_count++;
    refreshScreenMetrics();
    const TQDisplay *t_displays = nullptr;
    if (getDisplays(false, t_displays) > 0)
        g_windowboundingrect = t_displays[0].workarea;

    m_ansi_code_page = GetACP();
    m_keyboard_layout = GetKeyboardLayout(0);
    char t_page[8] = {};
    if (GetLocaleInfoA(MAKELCID(LOWORD(reinterpret_cast<uintptr_t>(m_keyboard_layout)), SORT_DEFAULT),
                       LOCALE_IDEFAULTANSICODEPAGE, t_page, sizeof t_page) > 0)
        m_input_code_page = uint32_t(strtoul(t_page, nullptr, 10));

    int t_drag = GetSystemMetrics(SM_CXDRAG);
    if (GetSystemMetrics(SM_CYDRAG) > t_drag)
        t_drag = GetSystemMetrics(SM_CYDRAG);
    g_dragdelta = uint16_t(t_drag);

    PROFILE t_profile = {PROFILE_FILENAME, const_cast<char *>("sRGB Color Space Profile.icm"),
                         sizeof "sRGB Color Space Profile.icm"};
    m_colour_profile = OpenColorProfileA(&t_profile, PROFILE_READ, FILE_SHARE_READ, OPEN_EXISTING);
    return true;
}

bool TQWin32UIDriver::close(bool)
{
    if (m_colour_profile != nullptr)
    {
        CloseColorProfile(m_colour_profile);
        m_colour_profile = nullptr;
    }
    if (m_status_icon_shown)
        configureStatusIcon(0, nullptr, nullptr);
    disableBackdrop(true);
    disableBackdrop(false);
    if (m_backdrop_window != nullptr)
    {
        DestroyWindow(m_backdrop_window);
        m_backdrop_window = nullptr;
    }
    for (HDC *t_dc : {&m_source_dc, &m_destination_dc, &m_extra_dc})
        if (*t_dc != nullptr)
        {
            DeleteDC(*t_dc);
            *t_dc = nullptr;
        }
    m_open_count = 0;
    if (m_leave_timer != 0)
    {
        timeKillEvent(m_leave_timer);
        m_leave_timer = 0;
    }
    if (m_hidden_window != nullptr)
    {
        DestroyWindow(m_hidden_window);
        m_hidden_window = nullptr;
    }
    return true;
}

TQNameRef TQWin32UIDriver::getDisplayName()
{
    if (m_display_name == nullptr)
    {
        TQStringRef t_text;
        if (TQStringCreateWithCString("local", t_text))
            (void)TQNameCreateAndRelease(t_text, m_display_name);
    }
    return m_display_name;
}

void TQWin32UIDriver::grabPointer(TQWindowId window)
{
    if (window != 0)
        SetCapture(AsWindow(window));
    m_pointer_grabbed = true;
}

void TQWin32UIDriver::ungrabPointer()
{
    m_pointer_grabbed = false;
    ReleaseCapture();
}

namespace
{

// A capability of the screen; 0 without a screen context.
int ScreenCapability(int index)
{
    HDC t_screen = GetDC(nullptr);
    if (t_screen == nullptr)
        return 0;
    int t_value = GetDeviceCaps(t_screen, index);
    ReleaseDC(nullptr, t_screen);
    return t_value;
}

}  // namespace

uint16_t TQWin32UIDriver::getWidthMM()
{
    return uint16_t(ScreenCapability(HORZSIZE));
}

uint16_t TQWin32UIDriver::getHeightMM()
{
    return uint16_t(ScreenCapability(VERTSIZE));
}

uint16_t TQWin32UIDriver::getMaxPoints()
{
    return 3500;
}

uint16_t TQWin32UIDriver::getVisualClass()
{
    return 5;
}

uint16_t TQWin32UIDriver::getImageDepth()
{
    return 32;
}

float TQWin32UIDriver::getPixelScale() const
{
    if (!TQGetUsePixelScaling())
        return 1.0f;
    uint32_t t_dpi = m_horizontal_dpi > m_vertical_dpi ? m_horizontal_dpi : m_vertical_dpi;
    return float(t_dpi) / 96.0f;
}

TQPoint TQWin32UIDriver::logicalToScreenPoint(TQPoint point)
{
    double t_scale = getPixelScale();
    return TQPoint{ClampCoordinate(point.x * t_scale), ClampCoordinate(point.y * t_scale)};
}

TQPoint TQWin32UIDriver::screenToLogicalPoint(TQPoint point)
{
    double t_scale = getPixelScale();
    return TQPoint{ClampCoordinate(point.x / t_scale), ClampCoordinate(point.y / t_scale)};
}

TQRectangle TQWin32UIDriver::logicalToScreenRect(TQRectangle rect)
{
    double t_scale = getPixelScale();
    return TQRectangle{ClampCoordinate(std::floor(rect.x * t_scale)), ClampCoordinate(std::floor(rect.y * t_scale)),
                       ClampExtent(std::floor(rect.width * t_scale)), ClampExtent(std::floor(rect.height * t_scale))};
}

TQRectangle TQWin32UIDriver::screenToLogicalRect(TQRectangle rect)
{
    double t_scale = getPixelScale();
    return TQRectangle{ClampCoordinate(std::ceil(rect.x / t_scale)), ClampCoordinate(std::ceil(rect.y / t_scale)),
                       ClampExtent(std::ceil(rect.width / t_scale)), ClampExtent(std::ceil(rect.height / t_scale))};
}

uint16_t TQWin32UIDriver::getWidth()
{
    return uint16_t(ScreenCapability(HORZRES) / getPixelScale());
}

uint16_t TQWin32UIDriver::getHeight()
{
    return uint16_t(ScreenCapability(VERTRES) / getPixelScale());
}

bool TQWin32UIDriver::getWindowGeometry(TQWindowId window, TQRectangle &r_rect)
{
    RECT t_client;
    if (window == 0 || !GetClientRect(AsWindow(window), &t_client))
        return false;
    POINT t_origin = {0, 0};
    ClientToScreen(AsWindow(window), &t_origin);
    r_rect = screenToLogicalRect(TQRectangle{int16_t(t_origin.x), int16_t(t_origin.y), uint16_t(t_client.right),
                                             uint16_t(t_client.bottom)});
    return true;
}

bool TQWin32UIDriver::getWindowOrigin(TQWindowId window, TQPoint &r_origin)
{
    TQRectangle t_rect;
    if (!getWindowGeometry(window, t_rect))
        return false;
    r_origin = TQPoint{t_rect.x, t_rect.y};
    return true;
}

TQStack *TQWin32UIDriver::getWindowAtPoint(int16_t x, int16_t y)
{
    TQPoint t_point = logicalToScreenPoint(TQPoint{x, y});
    HWND t_window = WindowFromPoint(POINT{t_point.x, t_point.y});
    return TQWin32FindStackByWindow(t_window != nullptr ? GetAncestor(t_window, GA_ROOT) : nullptr);
}

void TQWin32UIDriver::destroyWindow(TQWindowId window)
{
    if (window != 0)
        DestroyWindow(AsWindow(window));
}

void TQWin32UIDriver::raiseWindow(TQWindowId window)
{
    if (window != 0)
        SetWindowPos(AsWindow(window), HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

void TQWin32UIDriver::iconifyWindow(TQWindowId window)
{
    if (window != 0)
        ShowWindow(AsWindow(window), SW_MINIMIZE);
}

void TQWin32UIDriver::uniconifyWindow(TQWindowId window)
{
    if (window != 0)
        ShowWindow(AsWindow(window), SW_RESTORE);
}

void TQWin32UIDriver::setWindowTitle(TQWindowId window, TQStringRef title)
{
    if (window == 0 || title == nullptr)
        return;
    if (IsWindowUnicode(AsWindow(window)))
    {
        wchar_t *t_wide = WideCopy(title);
        if (t_wide == nullptr)
            return;
        if (TQBidiGetFirstStrongDirection(title, 0) == 1)
        {
            // Right-to-left embedding, so the title reads from the right.
            size_t t_length = wcslen(t_wide);
            wchar_t *t_marked = nullptr;
            if (TQMemoryAllocateZeroedArray(t_length + 2, t_marked))
            {
                t_marked[0] = 0x202B;
                memcpy(t_marked + 1, t_wide, (t_length + 1) * sizeof(wchar_t));
                SetWindowTextW(AsWindow(window), t_marked);
                TQMemoryFreeArray(t_marked);
            }
        }
        else
            SetWindowTextW(AsWindow(window), t_wide);
        TQMemoryDeallocate(t_wide);
        return;
    }
    char *t_native = nullptr;
    if (TQStringConvertToCString(title, t_native))
    {
        SetWindowTextA(AsWindow(window), t_native);
        TQMemoryDeallocate(t_native);
    }
}

void TQWin32UIDriver::sync(TQWindowId)
{
    GdiFlush();
}

void TQWin32UIDriver::beep()
{
    TQStringRef t_sound = nullptr;
    bool t_internal = false;
    if (getBeepSound(t_sound) && t_sound != nullptr)
    {
        TQStringRef t_name = nullptr;
        t_internal = TQStringCreateWithCString("internal", t_name) &&
                     TQStringIsEqualTo(t_sound, t_name, kTQStringCompareCaseless);
        TQValueRelease(t_name);
    }
    TQValueRelease(t_sound);
    if (t_internal || GetSystemMetrics(SM_REMOTESESSION) != 0)
        Beep(DWORD(m_beep.pitch), DWORD(m_beep.duration));
    else
        MessageBeep(0xFFFFFFFF);
}

void TQWin32UIDriver::setInputFocus(TQWindowId window)
{
    SetFocus(AsWindow(window));
}

void TQWin32UIDriver::setGraphicsExposures(bool on, TQStack *)
{
    m_graphics_exposures = on;
}

namespace
{

// A window or a pixmap (a bitmap handle) as a device context to copy with.
struct CopyEnd
{
    HDC dc = nullptr;
    HWND window = nullptr;
    HGDIOBJ previous = nullptr;
    HDC memory = nullptr;

    bool begin(TQWindowId id, HDC memory_dc)
    {
        HANDLE t_handle = reinterpret_cast<HANDLE>(id);
        if (GetObjectType(t_handle) == OBJ_BITMAP)
        {
            memory = memory_dc;
            previous = SelectObject(memory_dc, t_handle);
            dc = memory_dc;
        }
        else
        {
            window = reinterpret_cast<HWND>(id);
            dc = GetDC(window);
        }
        return dc != nullptr;
    }
    void end()
    {
        if (memory != nullptr)
            SelectObject(memory, previous);
        else if (dc != nullptr)
            ReleaseDC(window, dc);
    }
};

}  // namespace

void TQWin32UIDriver::copyArea(TQWindowId source, TQWindowId destination, int32_t, int16_t source_x,
                               int16_t source_y, uint16_t width, uint16_t height, int16_t destination_x,
                               int16_t destination_y, uint32_t mode)
{
    if (source == 0 || destination == 0)
        return;
    if (source == destination && GetObjectType(reinterpret_cast<HANDLE>(source)) != OBJ_BITMAP)
    {
        RECT t_rect = {source_x, source_y, source_x + width, source_y + height};
        if (ScrollWindowEx(AsWindow(source), destination_x - source_x, destination_y - source_y, &t_rect, nullptr,
                           nullptr, nullptr, m_graphics_exposures ? SW_INVALIDATE : 0) == COMPLEXREGION)
            handlePendingExposes();
        return;
    }
    CopyEnd t_from, t_to;
    if (t_from.begin(source, m_source_dc) && t_to.begin(destination, m_destination_dc))
        BitBlt(t_to.dc, destination_x, destination_y, width, height, t_from.dc, source_x, source_y,
               kRasterOperations[mode & 15]);
    t_to.end();
    t_from.end();
}

uintptr_t TQWin32UIDriver::getWindowId(TQWindowId window)
{
    return window;
}

bool TQWin32UIDriver::lookupWindow(uint32_t id, TQWindowId &r_window)
{
    r_window = TQWindowId(id);
    return true;
}

uintptr_t TQWin32UIDriver::getStackWindowId(TQStack *stack)
{
    return stack != nullptr ? stack->getWindow() : 0;
}

void TQWin32UIDriver::getBeepAttributes(const TQBeepAttributes *&r_attributes)
{
    m_beep.volume = 100;
    r_attributes = &m_beep;
}

void TQWin32UIDriver::setBeepAttributes(const TQBeepAttributes &attributes)
{
    // Loudness is the system's.
    if (attributes.pitch != m_beep.pitch)
        m_beep.pitch = attributes.pitch == -1 ? 1440 : attributes.pitch;
    if (attributes.duration != m_beep.duration)
        m_beep.duration = attributes.duration == -1 ? 1000 : attributes.duration;
}

TQNameRef TQWin32UIDriver::getVendorName()
{
    return kTQWin32Name;
}

uint32_t TQWin32UIDriver::getPixelBits()
{
    return 32;
}

TQWindowId TQWin32UIDriver::getRootWindow()
{
    if (m_root_window == 0)
        m_root_window = reinterpret_cast<TQWindowId>(GetDesktopWindow());
    return m_root_window;
}

uint32_t TQWin32UIDriver::getInputLanguage()
{
    return m_last_click_was_double ? 1 : 0;
}

const TQSystemColors *TQWin32UIDriver::getSystemColors()
{
    return m_open_count != 0 ? &m_system_colors : nullptr;
}

TQPrinter *TQWin32UIDriver::createPrinter()
{
    return TQWin32PrinterCreate();
}

bool TQWin32UIDriver::listPrinters(TQStringRef &r_printers)
{
    DWORD t_needed = 0, t_count = 0;
    const DWORD t_flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    if (!EnumPrintersW(t_flags, nullptr, 4, nullptr, 0, &t_needed, &t_count) &&
        GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return TQStringCreateWithCString("", r_printers);
    uint8_t *t_buffer = nullptr;
    if (t_needed > 0 && !TQMemoryAllocateZeroedArray(t_needed, t_buffer))
        return false;
    TQListRef t_list = nullptr;
    bool t_success = TQListCreateMutableWithDelimiterChar('\n', t_list);
    if (t_success && t_needed > 0 && EnumPrintersW(t_flags, nullptr, 4, t_buffer, t_needed, &t_needed, &t_count))
    {
        const PRINTER_INFO_4W *t_info = reinterpret_cast<const PRINTER_INFO_4W *>(t_buffer);
        for (DWORD i = 0; t_success && i < t_count; i++)
        {
            TQStringRef t_name = nullptr;
            t_success = TQStringCreateWithWString(reinterpret_cast<const unichar_t *>(t_info[i].pPrinterName),
                                                  t_name) &&
                        TQListAppend(t_list, t_name);
            TQValueRelease(t_name);
        }
    }
    if (t_success)
        t_success = TQListCopyAsString(t_list, r_printers);
    TQValueRelease(t_list);
    TQMemoryFreeArray(t_buffer);
    return t_success;
}

bool TQWin32UIDriver::loadFont(TQStringRef path, bool globally, void *&r_handle)
{
    r_handle = nullptr;
    TQStringRef t_resolved = nullptr;
    if (g_system_interface == nullptr || !g_system_interface->resolvePath(path, t_resolved))
        return false;
    bool t_loaded = false;
    if (g_system_interface->fileExists(t_resolved))
    {
        TQStringRef t_native = nullptr;
        wchar_t *t_wide = nullptr;
        if (g_system_interface->pathToNative(t_resolved, t_native) && (t_wide = WideCopy(t_native)) != nullptr)
        {
            t_loaded = AddFontResourceExW(t_wide, globally ? 0 : FR_PRIVATE, nullptr) > 0;
            // DirectWrite's system collection does not see fonts added
            // later: text finds them among the engine's own.
            if (t_loaded && !TQWin32DWriteAddFontFile(t_wide))
            {
                RemoveFontResourceExW(t_wide, globally ? 0 : FR_PRIVATE, nullptr);
                t_loaded = false;
            }
            if (t_loaded && globally)
                PostMessageA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
            TQMemoryDeallocate(t_wide);
        }
        TQValueRelease(t_native);
    }
    TQValueRelease(t_resolved);
    return t_loaded;
}

bool TQWin32UIDriver::unloadFont(TQStringRef path, bool globally, void *)
{
    TQStringRef t_resolved = nullptr;
    if (g_system_interface == nullptr || !g_system_interface->resolvePath(path, t_resolved))
        return false;
    bool t_unloaded = false;
    TQStringRef t_native = nullptr;
    wchar_t *t_wide = nullptr;
    if (g_system_interface->pathToNative(t_resolved, t_native) && (t_wide = WideCopy(t_native)) != nullptr)
    {
        t_unloaded = RemoveFontResourceExW(t_wide, globally ? 0 : FR_PRIVATE, nullptr) != FALSE;
        if (t_unloaded)
            t_unloaded = TQWin32DWriteRemoveFontFile(t_wide);
        if (t_unloaded && globally)
            PostMessageA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
        TQMemoryDeallocate(t_wide);
    }
    TQValueRelease(t_native);
    TQValueRelease(t_resolved);
    return t_unloaded;
}

void TQWin32UIDriver::refreshScreenMetrics()
{
    m_horizontal_dpi = 96;
    m_vertical_dpi = 96;
    HDC t_screen = GetDC(nullptr);
    if (t_screen != nullptr)
    {
        m_horizontal_dpi = uint32_t(GetDeviceCaps(t_screen, LOGPIXELSX));
        m_vertical_dpi = uint32_t(GetDeviceCaps(t_screen, LOGPIXELSY));
        ReleaseDC(nullptr, t_screen);
    }
    memset(&m_nonclient_metrics, 0, sizeof m_nonclient_metrics);
    m_nonclient_metrics.cbSize = sizeof m_nonclient_metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof m_nonclient_metrics, &m_nonclient_metrics, 0))
        memset(&m_nonclient_metrics, 0, sizeof m_nonclient_metrics);
}

bool TQWin32UIDriver::createIconFromImage(TQImageBitmap *bitmap, int32_t width, int32_t height, bool is_cursor,
                                          int32_t hot_x, int32_t hot_y, HICON &r_icon)
{
    if (bitmap == nullptr || width <= 0 || height <= 0)
        return false;
    HDC t_screen = GetDC(nullptr);
    if (t_screen == nullptr)
        return false;
    HBITMAP t_colour = nullptr;
    void *t_pixels = nullptr;
    bool t_success = TQWin32CreateDIBSection32(t_screen, width, height, t_colour, t_pixels);
    ReleaseDC(nullptr, t_screen);
    if (!t_success)
        return false;
    // Nearest-pixel scaling into the icon's size; the alpha stays.
    uint32_t *t_target = static_cast<uint32_t *>(t_pixels);
    for (int32_t y = 0; y < height; y++)
    {
        const uint32_t *t_row = reinterpret_cast<const uint32_t *>(
            reinterpret_cast<const uint8_t *>(bitmap->pixels) + size_t(uint32_t(y) * bitmap->height / uint32_t(height)) * bitmap->stride);
        for (int32_t x = 0; x < width; x++)
            t_target[size_t(y) * size_t(width) + size_t(x)] = t_row[uint32_t(x) * bitmap->width / uint32_t(width)];
    }
    HBITMAP t_mask = CreateBitmap(width, height, 1, 1, nullptr);
    if (t_mask != nullptr)
    {
        ICONINFO t_info = {};
        t_info.fIcon = is_cursor ? FALSE : TRUE;
        t_info.xHotspot = DWORD(hot_x);
        t_info.yHotspot = DWORD(hot_y);
        t_info.hbmMask = t_mask;
        t_info.hbmColor = t_colour;
        r_icon = CreateIconIndirect(&t_info);
        DeleteObject(t_mask);
    }
    DeleteObject(t_colour);
    return t_mask != nullptr && r_icon != nullptr;
}

#endif
