// The Windows clipboard and drag and drop from a stack in a window, under
// wine on a private X server: this program plays the other application,
// reading and writing the Windows clipboard while the stack's handlers
// publish and read it; xclip on the same X server reads what wine hands the
// X clipboard and puts there what the stack reads; files dragged from this
// program drop onto the stack, and a field's text dragged out of the stack
// (xdotool on the same X server) drops into this program.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>
#include <shlobj.h>

#include "platform/windows/win32-com-object.h"
#include "tests/platform/windows/desktop/desktop-run.h"
#include "tests/platform/windows/html-format-sample.h"
#include "tests/support/stack-scripts.h"

namespace
{

using namespace windows_desktop;

// Clicks left of x 100 read the text, right of it above y 50 put HTML,
// below it read HTML.
const char kScript[] = "on openStack\n"
                       "  set the clipboardData[\"text\"] to \"hello wine\"\n"
                       "  write \"window \" & the windowId of this stack & return to stdout\n"
                       "end openStack\n"
                       "on mouseUp\n"
                       "  if the clickH < 100 then\n"
                       "    write \"text \" & the clipboardData[\"text\"] & return to stdout\n"
                       "  else if the clickV < 50 then\n"
                       "    set the fullClipboardData[\"html\"] to \"<b>x</b>\"\n"
                       "    write \"html set\" & return to stdout\n"
                       "  else\n"
                       "    write \"html \" & the fullClipboardData[\"html\"] & return to stdout\n"
                       "  end if\n"
                       "end mouseUp\n"
                       // Clicks in quick succession may count as double ones.
                       "on mouseDoubleUp\n"
                       "  mouseUp\n"
                       "end mouseDoubleUp\n";

const char kRect[] = "  set the rect of stack \"Quiz\" to 100,100,300,200\n";

// The clipboard opened by this program, waiting while the stack's program
// holds it open.
bool OpenWithin(DesktopRun &run)
{
    while (!OpenClipboard(nullptr))
    {
        if (!run.timeLeft())
            return false;
        Sleep(10);
    }
    return true;
}

std::optional<std::string> ReadFormat(DesktopRun &run, UINT format)
{
    if (!OpenWithin(run))
        return std::nullopt;
    std::optional<std::string> t_bytes;
    HANDLE t_data = GetClipboardData(format);
    const char *t_locked = t_data != nullptr ? static_cast<const char *>(GlobalLock(t_data)) : nullptr;
    if (t_locked != nullptr)
    {
        t_bytes = std::string(t_locked, GlobalSize(t_data));
        GlobalUnlock(t_data);
    }
    CloseClipboard();
    return t_bytes;
}

bool WriteFormat(DesktopRun &run, UINT format, const void *bytes, size_t length)
{
    if (!OpenWithin(run))
        return false;
    EmptyClipboard();
    HGLOBAL t_global = GlobalAlloc(GMEM_MOVEABLE, length);
    memcpy(GlobalLock(t_global), bytes, length);
    GlobalUnlock(t_global);
    bool t_set = SetClipboardData(format, t_global) != nullptr;
    CloseClipboard();
    return t_set;
}

// What a shell command of the X server's side prints. wine starts Unix
// programs as they are but hands them no pipe of its own and does not wait
// for them: the output goes through a file, read back through the drive
// wine maps to the root once a second file says the command is over.
std::optional<std::string> RunUnixCommand(DesktopRun &run, const std::string &command)
{
    static int s_serial = 0;
    std::string t_file = "/tmp/runvane-xclip-" + std::to_string(GetCurrentProcessId()) + "-" +
                         std::to_string(++s_serial);
    windows_child::Child t_child(L"/bin/sh -c \"(" + Wide(command) + L") > " + Wide(t_file) + L" 2>/dev/null; : > " +
                                 Wide(t_file) + L".done\"");
    (void)t_child.finish();
    std::string t_done = "Z:" + t_file + ".done";
    while (GetFileAttributesA(t_done.c_str()) == INVALID_FILE_ATTRIBUTES)
    {
        if (!run.timeLeft())
            return std::nullopt;
        Sleep(10);
    }
    DeleteFileA(t_done.c_str());
    std::string t_windows = "Z:" + t_file;
    FILE *t_stream = fopen(t_windows.c_str(), "rb");
    if (t_stream == nullptr)
        return std::nullopt;
    std::string t_out;
    char t_buffer[256];
    size_t t_read;
    while ((t_read = fread(t_buffer, 1, sizeof t_buffer, t_stream)) != 0)
        t_out.append(t_buffer, t_read);
    fclose(t_stream);
    DeleteFileA(t_windows.c_str());
    return t_out;
}

TEST(WindowsClipboard, TextAndHTMLTravelBetweenAStackAndAnotherProgram)
{
    std::string t_file = MakeStack(kRect, kScript);
    DesktopRun t_run(t_file);
    HWND t_window = t_run.awaitWindow();
    ASSERT_NE(t_window, nullptr) << t_run.errors();

    // The text as UTF-16 and as 8-bit text with its locale.
    std::optional<std::string> t_unicode = ReadFormat(t_run, CF_UNICODETEXT);
    ASSERT_TRUE(t_unicode.has_value());
    EXPECT_EQ(*t_unicode, std::string("h\0e\0l\0l\0o\0 \0w\0i\0n\0e\0\0\0", 22));
    EXPECT_EQ(ReadFormat(t_run, CF_TEXT).value_or(""), std::string("hello wine\0", 11));
    std::string t_locale = ReadFormat(t_run, CF_LOCALE).value_or("");
    ASSERT_GE(t_locale.size(), 4u);
    EXPECT_EQ(uint8_t(t_locale[0]) | uint8_t(t_locale[1]) << 8, 1033);

    // What another program puts there, read by the stack.
    const wchar_t kOther[] = L"from the test";
    ASSERT_TRUE(WriteFormat(t_run, CF_UNICODETEXT, kOther, sizeof kOther));
    BringToFront(t_window);
    ClickAt(t_window, 20, 20);
    EXPECT_EQ(t_run.awaitLine("text "), "from the test");

    // HTML put by the stack goes with its header of offsets.
    ClickAt(t_window, 150, 20);
    ASSERT_TRUE(t_run.awaitLine("html set").has_value());
    UINT t_html = RegisterClipboardFormatW(L"HTML Format");
    std::string t_document = ReadFormat(t_run, t_html).value_or("");
    EXPECT_EQ(t_document.substr(0, strlen(kBoldHTMLDocument)), kBoldHTMLDocument);

    // Another program's HTML reads as the document its header marks.
    const std::string t_other = std::string(kBoldHTMLDocument).replace(138 + 1, 1, "i").replace(138 + 6, 1, "i");
    ASSERT_TRUE(WriteFormat(t_run, t_html, t_other.data(), t_other.size()));
    ClickAt(t_window, 150, 70);
    EXPECT_EQ(t_run.awaitLine("html "), t_other.substr(105));
}

TEST(WindowsClipboard, TheXClipboardGetsTheStacksTextThroughWine)
{
    std::string t_file = MakeStack(kRect, kScript);
    DesktopRun t_run(t_file);
    HWND t_window = t_run.awaitWindow();
    ASSERT_NE(t_window, nullptr) << t_run.errors();
    // The stack's text, published before its window was named.
    std::optional<std::string> t_x_text;
    while (t_run.timeLeft() &&
           (t_x_text = RunUnixCommand(t_run, "/usr/bin/xclip -o -selection clipboard")).value_or("") != "hello wine")
        Sleep(50);
    EXPECT_EQ(t_x_text.value_or("<none>"), "hello wine");

    // And the stack reads what an X program puts on the X clipboard.
    ASSERT_TRUE(RunUnixCommand(t_run, "printf 'from X' | /usr/bin/xclip -i -selection clipboard").has_value());
    BringToFront(t_window);
    std::optional<std::string> t_read;
    while (t_run.timeLeft() && (t_read = (ClickAt(t_window, 20, 20), t_run.awaitLine("text "))).value_or("") !=
                                   "from X")
        ;
    EXPECT_EQ(t_read.value_or("<none>"), "from X");
}

// A file list offered by this program's drag: "CF_HDROP" only.
class FileDrop : public TQWin32ComObject<IDataObject, &IID_IDataObject>
{
public:
    explicit FileDrop(const std::wstring &names) : m_names(names) {}

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC *format, STGMEDIUM *r_medium) override
    {
        if (QueryGetData(format) != S_OK)
            return DV_E_FORMATETC;
        size_t t_size = sizeof(DROPFILES) + m_names.size() * sizeof(wchar_t);
        HGLOBAL t_global = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, t_size);
        uint8_t *t_bytes = static_cast<uint8_t *>(GlobalLock(t_global));
        DROPFILES t_header = {};
        t_header.pFiles = sizeof(DROPFILES);
        t_header.fWide = TRUE;
        memcpy(t_bytes, &t_header, sizeof t_header);
        memcpy(t_bytes + sizeof t_header, m_names.data(), m_names.size() * sizeof(wchar_t));
        GlobalUnlock(t_global);
        r_medium->tymed = TYMED_HGLOBAL;
        r_medium->hGlobal = t_global;
        r_medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC *, STGMEDIUM *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC *format) override
    {
        return format != nullptr && format->cfFormat == CF_HDROP && (format->tymed & TYMED_HGLOBAL) != 0
                   ? S_OK
                   : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC *, FORMATETC *r_format) override
    {
        r_format->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC *, STGMEDIUM *, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC **r_enumerator) override
    {
        if (direction != DATADIR_GET)
            return E_NOTIMPL;
        FORMATETC t_format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        return SHCreateStdEnumFmtEtc(1, &t_format, r_enumerator);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC *, DWORD, IAdviseSink *, DWORD *) override
    {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA **) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    std::wstring m_names;
};

// Drops once told to, whatever the buttons (the test moves no real
// pointer button); escape cancels.
class DropWhenTold : public TQWin32ComObject<IDropSource, &IID_IDropSource>
{
public:
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD) override
    {
        if (escape || m_cancel)
            return DRAGDROP_S_CANCEL;
        return m_drop ? DRAGDROP_S_DROP : S_OK;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

    std::atomic<bool> m_drop{false};
    std::atomic<bool> m_cancel{false};
};

const char kDropScript[] = "on openStack\n"
                           "  write \"window \" & the windowId of this stack & return to stdout\n"
                           "end openStack\n"
                           "on dragEnter\n"
                           "  set the acceptDrop to true\n"
                           "  write \"enter\" & return to stdout\n"
                           "end dragEnter\n"
                           "on dragDrop\n"
                           "  put the dragData[\"files\"] into tFiles\n"
                           "  replace return with \"|\" in tFiles\n"
                           "  write \"files \" & tFiles & return to stdout\n"
                           "end dragDrop\n";

TEST(WindowsDragAndDrop, FilesDraggedFromAnotherProgramDropOntoAStack)
{
    std::string t_file = MakeStack(kRect, kDropScript);
    DesktopRun t_run(t_file);
    HWND t_window = t_run.awaitWindow();
    ASSERT_NE(t_window, nullptr) << t_run.errors();
    BringToFront(t_window);
    POINT t_point = ScreenPoint(t_window, 50, 50);
    SetCursorPos(t_point.x, t_point.y);
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));

    FileDrop *t_data = new FileDrop(std::wstring(L"C:\\dropped\\a.txt\0C:\\b c.txt\0\0", 29));
    DropWhenTold *t_source = new DropWhenTold;
    // The drag's loop runs here; the stack's lines are awaited beside it.
    std::optional<std::string> t_files;
    std::thread t_watcher([&] {
        bool t_entered = t_run.awaitLine("enter").has_value();
        if (t_entered)
            t_source->m_drop = true;
        else
            t_source->m_cancel = true;
        if (t_entered)
            t_files = t_run.awaitLine("files ");
    });
    DWORD t_effect = DROPEFFECT_NONE;
    HRESULT t_result = DoDragDrop(t_data, t_source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &t_effect);
    t_watcher.join();
    t_source->Release();
    t_data->Release();
    EXPECT_EQ(t_result, DRAGDROP_S_DROP);
    EXPECT_EQ(t_effect, DWORD(DROPEFFECT_COPY));
    EXPECT_EQ(t_files.value_or("<none>"), "C:/dropped/a.txt|C:/b c.txt");
    OleUninitialize();
}

// A window of this program that takes copies dropped on it, keeping the
// text they carry.
class CopyTarget : public TQWin32ComObject<IDropTarget, &IID_IDropTarget>
{
public:
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject *, DWORD, POINTL, DWORD *x_effect) override
    {
        m_entered = true;
        *x_effect = (*x_effect & DROPEFFECT_COPY) != 0 ? DROPEFFECT_COPY : DROPEFFECT_NONE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD *x_effect) override
    {
        *x_effect = (*x_effect & DROPEFFECT_COPY) != 0 ? DROPEFFECT_COPY : DROPEFFECT_NONE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject *object, DWORD, POINTL, DWORD *x_effect) override
    {
        FORMATETC t_format = {CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM t_medium = {};
        if (SUCCEEDED(object->GetData(&t_format, &t_medium)))
        {
            const wchar_t *t_text = static_cast<const wchar_t *>(GlobalLock(t_medium.hGlobal));
            for (; t_text != nullptr && *t_text != 0; t_text++)
                m_text.push_back(char(*t_text));
            GlobalUnlock(t_medium.hGlobal);
            ReleaseStgMedium(&t_medium);
        }
        *x_effect = DROPEFFECT_COPY;
        m_dropped = true;
        return S_OK;
    }

    std::atomic<bool> m_entered{false};
    std::atomic<bool> m_dropped{false};
    std::string m_text;
};

// This program's messages handled until the flag is set or the run's time
// is up: the stack's drag calls the target through them, up to the last
// release of it.
bool PumpUntil(DesktopRun &run, const std::atomic<bool> &flag)
{
    while (!flag && run.timeLeft())
    {
        MSG t_message;
        while (PeekMessageW(&t_message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&t_message);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return flag;
}

// xdotool on the X server: wine keeps the buttons as the server reports
// them, so a button pressed through SendInput alone counts as released at
// the next pointer event the server sends.
bool Xdotool(DesktopRun &run, const std::string &arguments)
{
    return RunUnixCommand(run, "/usr/bin/xdotool " + arguments).has_value();
}

const char kSourceSetup[] = "  set the rect of stack \"Quiz\" to 100,100,300,200\n"
                            "  set the defaultStack to \"Quiz\"\n"
                            "  create field \"Source\"\n"
                            "  set the rect of field \"Source\" to 20,20,180,60\n"
                            "  put \"engine text\" into field \"Source\"\n";

const char kSourceScript[] = "on openStack\n"
                             "  select text of field \"Source\"\n"
                             "  write \"window \" & the windowId of this stack & return to stdout\n"
                             "end openStack\n"
                             "on dragStart\n"
                             "  write \"start \" & the short name of the target & return to stdout\n"
                             "  pass dragStart\n"
                             "end dragStart\n"
                             "on dragEnd\n"
                             "  write \"dragEnd \" & the dragAction & return to stdout\n"
                             "end dragEnd\n";

TEST(WindowsDragAndDrop, TextDraggedOutOfAFieldDropsAsACopyIntoAnotherProgram)
{
    std::string t_file = MakeStack(kSourceSetup, kSourceScript);
    DesktopRun t_run(t_file);
    HWND t_window = t_run.awaitWindow();
    ASSERT_NE(t_window, nullptr) << t_run.errors();
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    HWND t_other = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"Target", WS_POPUP | WS_VISIBLE, 500, 100, 200, 100,
                                   nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(t_other, nullptr);
    CopyTarget *t_target = new CopyTarget;
    ASSERT_EQ(RegisterDragDrop(t_other, t_target), S_OK);

    BringToFront(t_window);
    POINT t_start = ScreenPoint(t_window, 40, 35);
    ASSERT_TRUE(Xdotool(t_run, "mousemove " + std::to_string(t_start.x) + " " + std::to_string(t_start.y) +
                                   " mousedown 1 mousemove " + std::to_string(t_start.x + 10) + " " +
                                   std::to_string(t_start.y) + " mousemove " + std::to_string(t_start.x + 20) + " " +
                                   std::to_string(t_start.y)));
    EXPECT_EQ(t_run.awaitLine("start "), "Source");
    // Over this program's window, and let go there.
    ASSERT_TRUE(Xdotool(t_run, "mousemove 600 150 mousemove 610 150"));
    EXPECT_TRUE(PumpUntil(t_run, t_target->m_entered));
    ASSERT_TRUE(Xdotool(t_run, "mouseup 1"));
    EXPECT_TRUE(PumpUntil(t_run, t_target->m_dropped));
    EXPECT_EQ(t_target->m_text, "engine text");
    // The stack's last calls of the target come while its line is awaited.
    std::atomic<bool> t_ended{false};
    std::optional<std::string> t_action;
    std::thread t_watcher([&] {
        t_action = t_run.awaitLine("dragEnd ");
        t_ended = true;
    });
    PumpUntil(t_run, t_ended);
    t_watcher.join();
    EXPECT_EQ(t_action.value_or("<none>"), "copy");
    RevokeDragDrop(t_other);
    t_target->Release();
    DestroyWindow(t_other);
    OleUninitialize();
}

}  // namespace
