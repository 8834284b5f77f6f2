#if defined(_WIN32)

#include "platform/windows/win32-dialogs.h"

#include "engine/exec/dialogs.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/file-services.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/ui-driver.h"
#include "platform/windows/win32-paths.h"
#include "platform/windows/windows-version.h"

#include <windows.h>

#include <commdlg.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <shlwapi.h>

#include <string>
#include <vector>

namespace
{

static_assert(sizeof(wchar_t) == sizeof(char16_t));

// The item dialogs came with Windows 6.0.
constexpr uint32_t kItemDialogVersion = 0x60000;

std::u16string U16(TQStringRef text)
{
    if (text == nullptr)
        return std::u16string();
    std::u16string t_text(TQStringGetLength(text), u'\0');
    if (!t_text.empty())
        TQStringGetChars(text, TQRangeMake(0, uindex_t(t_text.size())), t_text.data());
    return t_text;
}

TQStringRef FromU16(const std::u16string &text)
{
    TQStringRef t_string = nullptr;
    if (!TQStringCreateWithChars(text.data(), uindex_t(text.size()), t_string))
        return nullptr;
    return t_string;
}

const wchar_t *W(const std::u16string &text)
{
    return reinterpret_cast<const wchar_t *>(text.c_str());
}

std::u16string FromW(const wchar_t *text)
{
    return text != nullptr ? std::u16string(reinterpret_cast<const char16_t *>(text)) : std::u16string();
}

HWND Owner()
{
    return reinterpret_cast<HWND>(TQDialogOwnerWindow());
}

bool FolderExists(const std::u16string &folder, void *)
{
    TQStringRef t_folder = FromU16(folder);
    bool t_exists = t_folder != nullptr && TQSystemFileOrFolderExists(t_folder, false);
    if (t_folder != nullptr)
        TQValueRelease(t_folder);
    return t_exists;
}

// Backslashes turned, made absolute, then split into a start folder (native
// form) and a proposed file name.
TQWin32DialogStart StartOf(TQStringRef initial, bool save)
{
    TQWin32DialogStart t_start;
    if (initial == nullptr || TQStringIsEmpty(initial))
        return t_start;
    TQStringRef t_slashed = FromU16(TQWin32DialogSlashes(U16(initial)));
    TQStringRef t_resolved = nullptr;
    if (t_slashed != nullptr && TQSystemResolvePath(t_slashed, t_resolved))
    {
        t_start = TQWin32DialogStartOf(U16(t_resolved), save, FolderExists, nullptr);
        TQValueRelease(t_resolved);
    }
    if (t_slashed != nullptr)
        TQValueRelease(t_slashed);
    if (!t_start.folder.empty())
        t_start.folder = TQWin32ScriptPathToNative(t_start.folder);
    return t_start;
}

// The buttons still held from the dialog's closing click are let go of, and
// the clicks they leave in the queue dropped, so that they do not reach the
// stack beneath.
void SettleMouse()
{
    int t_button = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    MSG t_message;
    while ((GetAsyncKeyState(t_button) & 0x8000) != 0)
    {
        while (PeekMessageW(&t_message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE))
        {
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_MOUSE);
    }
    while (PeekMessageW(&t_message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE))
    {
    }
    if (g_ui_driver != nullptr)
        g_modifier_state = g_ui_driver->queryModifiers();
}

struct Outcome
{
    bool chosen = false;
    std::u16string answer;
    uint32_t type_index = 0;
};

template <typename T> void Release(T *&x_object)
{
    if (x_object != nullptr)
        x_object->Release();
    x_object = nullptr;
}

decltype(&::SHCreateItemFromParsingName) ItemFromParsingName()
{
    static bool s_looked = false;
    static decltype(&::SHCreateItemFromParsingName) s_function = nullptr;
    if (!s_looked)
    {
        s_looked = true;
        HMODULE t_shell = GetModuleHandleA("shell32.dll");
        if (t_shell == nullptr)
            t_shell = LoadLibraryA("shell32.dll");
        if (t_shell != nullptr)
            s_function = reinterpret_cast<decltype(&::SHCreateItemFromParsingName)>(
                reinterpret_cast<void *>(GetProcAddress(t_shell, "SHCreateItemFromParsingName")));
    }
    return s_function;
}

bool AppendItem(IShellItem *item, std::u16string &x_answer)
{
    wchar_t *t_path = nullptr;
    if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &t_path)) || t_path == nullptr)
        return false;
    if (!x_answer.empty())
        x_answer += u'\n';
    x_answer += TQWin32NativePathToScript(FromW(t_path));
    CoTaskMemFree(t_path);
    return true;
}

Outcome RunItemDialog(const std::u16string &prompt, const std::u16string &filter, const TQWin32DialogStart &start,
                      uint32_t options)
{
    Outcome t_outcome;
    bool t_save = (options & kTQWin32DialogSave) != 0;
    bool t_folders = (options & kTQWin32DialogFolder) != 0;
    IFileDialog *t_dialog = nullptr;
    if (FAILED(CoCreateInstance(t_save ? CLSID_FileSaveDialog : CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IFileDialog, reinterpret_cast<void **>(&t_dialog))))
        return t_outcome;
    FILEOPENDIALOGOPTIONS t_options = FOS_PATHMUSTEXIST | FOS_FORCEFILESYSTEM | FOS_NOCHANGEDIR;
    if ((options & kTQWin32DialogSeveral) != 0)
        t_options |= FOS_ALLOWMULTISELECT;
    if (t_save)
        t_options |= FOS_OVERWRITEPROMPT;
    if (t_folders)
        t_options |= FOS_PICKFOLDERS;
    else if (!t_save)
        // A save dialog names files that do not exist yet.
        t_options |= FOS_FILEMUSTEXIST;
    bool t_ok = SUCCEEDED(t_dialog->SetOptions(t_options));
    if (t_ok && !start.folder.empty())
    {
        IShellItem *t_folder = nullptr;
        auto t_make = ItemFromParsingName();
        t_ok = t_make != nullptr &&
               SUCCEEDED(t_make(W(start.folder), nullptr, IID_IShellItem, reinterpret_cast<void **>(&t_folder))) &&
               SUCCEEDED(t_dialog->SetFolder(t_folder));
        Release(t_folder);
    }
    if (t_ok && !start.file_name.empty())
        t_ok = SUCCEEDED(t_dialog->SetFileName(W(start.file_name)));
    std::vector<std::pair<std::u16string, std::u16string>> t_pairs;
    if (t_ok && !filter.empty() && !t_folders)
    {
        t_pairs = TQWin32FilterPairs(filter);
        std::vector<COMDLG_FILTERSPEC> t_specs;
        for (const auto &t_pair : t_pairs)
            t_specs.push_back(COMDLG_FILTERSPEC{W(t_pair.first), W(t_pair.second)});
        t_ok = t_specs.empty() || (SUCCEEDED(t_dialog->SetFileTypes(UINT(t_specs.size()), t_specs.data())) &&
                                   SUCCEEDED(t_dialog->SetFileTypeIndex(1)));
    }
    if (t_ok)
        t_ok = SUCCEEDED(t_dialog->SetTitle(W(prompt))) && SUCCEEDED(t_dialog->Show(Owner()));
    if (t_ok && t_save)
    {
        IShellItem *t_item = nullptr;
        t_ok = SUCCEEDED(t_dialog->GetResult(&t_item)) && AppendItem(t_item, t_outcome.answer);
        Release(t_item);
    }
    else if (t_ok)
    {
        IFileOpenDialog *t_open = nullptr;
        IShellItemArray *t_items = nullptr;
        DWORD t_count = 0;
        t_ok = SUCCEEDED(t_dialog->QueryInterface(IID_IFileOpenDialog, reinterpret_cast<void **>(&t_open))) &&
               SUCCEEDED(t_open->GetResults(&t_items)) && SUCCEEDED(t_items->GetCount(&t_count));
        for (DWORD i = 0; t_ok && i < t_count; i++)
        {
            IShellItem *t_item = nullptr;
            t_ok = SUCCEEDED(t_items->GetItemAt(i, &t_item)) && AppendItem(t_item, t_outcome.answer);
            Release(t_item);
        }
        Release(t_items);
        Release(t_open);
    }
    UINT t_index = 0;
    if (t_ok && !t_folders && SUCCEEDED(t_dialog->GetFileTypeIndex(&t_index)))
        t_outcome.type_index = t_index;
    Release(t_dialog);
    t_outcome.chosen = t_ok && !t_outcome.answer.empty();
    return t_outcome;
}

// ---- before Windows 6.0 ----

struct LegacyState
{
    std::u16string folder;
    std::u16string spec;
};
LegacyState *s_legacy = nullptr;

std::u16string DialogText(HWND dialog, UINT message)
{
    LRESULT t_size = SendMessageW(dialog, message, 0, 0);
    if (t_size <= 0)
        return std::u16string();
    std::vector<wchar_t> t_buffer(size_t(t_size) + 1, L'\0');
    SendMessageW(dialog, message, WPARAM(t_buffer.size()), reinterpret_cast<LPARAM>(t_buffer.data()));
    return FromW(t_buffer.data());
}

UINT_PTR CALLBACK LegacyHook(HWND hook, UINT message, WPARAM, LPARAM lparam)
{
    if (message != WM_NOTIFY || s_legacy == nullptr)
        return 0;
    UINT t_code = reinterpret_cast<const OFNOTIFYW *>(lparam)->hdr.code;
    if (t_code == CDN_SELCHANGE || t_code == CDN_FILEOK)
    {
        HWND t_dialog = GetParent(hook);
        s_legacy->spec = DialogText(t_dialog, CDM_GETSPEC);
        s_legacy->folder = DialogText(t_dialog, CDM_GETFOLDERPATH);
    }
    return 0;
}

Outcome RunLegacyFileDialog(const std::u16string &prompt, const std::u16string &filter,
                            const TQWin32DialogStart &start, uint32_t options)
{
    Outcome t_outcome;
    bool t_save = (options & kTQWin32DialogSave) != 0;
    wchar_t t_file[MAX_PATH] = {};
    auto t_fill = [&]() {
        std::fill(t_file, t_file + MAX_PATH, L'\0');
        if (t_save)
            wcsncpy(t_file, W(start.file_name), MAX_PATH - 1);
    };
    t_fill();
    OPENFILENAMEW t_request = {};
    t_request.lStructSize = sizeof t_request;
    t_request.hwndOwner = Owner();
    t_request.lpstrFilter = filter.empty() ? nullptr : W(filter);
    t_request.nFilterIndex = 1;
    t_request.lpstrFile = t_file;
    t_request.nMaxFile = MAX_PATH;
    t_request.lpstrInitialDir = start.folder.empty() ? nullptr : W(start.folder);
    t_request.lpstrTitle = W(prompt);
    t_request.lpfnHook = LegacyHook;
    t_request.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_ENABLEHOOK | OFN_PATHMUSTEXIST | OFN_EXPLORER |
                      OFN_LONGNAMES | OFN_ENABLESIZING;
    // A save dialog names files that do not exist yet.
    if (!t_save)
        t_request.Flags |= OFN_FILEMUSTEXIST;
    if ((options & kTQWin32DialogSeveral) != 0)
        t_request.Flags |= OFN_ALLOWMULTISELECT;
    if (t_save)
        t_request.Flags |= OFN_OVERWRITEPROMPT;
    LegacyState t_state;
    s_legacy = &t_state;
    for (int t_round = 0; t_round < 2; t_round++)
    {
        BOOL t_done = t_save ? GetSaveFileNameW(&t_request) : GetOpenFileNameW(&t_request);
        DWORD t_error = t_done ? 0 : CommDlgExtendedError();
        if (t_done || t_error == FNERR_BUFFERTOOSMALL)
        {
            t_outcome.answer = TQWin32JoinFolderAndFile(TQWin32NativePathToScript(t_state.folder),
                                                        TQWin32NativePathToScript(t_state.spec));
            t_outcome.type_index = t_request.nFilterIndex;
            t_outcome.chosen = !t_state.spec.empty();
            break;
        }
        if (t_error != FNERR_INVALIDFILENAME)
            break;
        t_fill();
    }
    s_legacy = nullptr;
    return t_outcome;
}

// The shell's version, major * 100 + minor; 0 when it does not say.
uint32_t ShellVersion()
{
    static int32_t s_version = -1;
    if (s_version < 0)
    {
        s_version = 0;
        HMODULE t_shell = LoadLibraryA("shell32.dll");
        DLLGETVERSIONPROC t_get =
            t_shell != nullptr ? reinterpret_cast<DLLGETVERSIONPROC>(
                                     reinterpret_cast<void *>(GetProcAddress(t_shell, "DllGetVersion")))
                               : nullptr;
        DLLVERSIONINFO t_info = {};
        t_info.cbSize = sizeof t_info;
        if (t_get != nullptr && SUCCEEDED(t_get(&t_info)))
            s_version = int32_t(t_info.dwMajorVersion * 100 + t_info.dwMinorVersion);
    }
    return uint32_t(s_version);
}

std::u16string s_last_folder;

int CALLBACK BrowseCallback(HWND window, UINT message, LPARAM, LPARAM data)
{
    if (message == BFFM_INITIALIZED && data != 0)
        SendMessageW(window, BFFM_SETSELECTIONW, TRUE, data);
    return 0;
}

Outcome RunLegacyFolderDialog(const std::u16string &prompt, const std::u16string &initial_folder)
{
    Outcome t_outcome;
    std::u16string t_start = !initial_folder.empty() ? initial_folder : s_last_folder;
    BROWSEINFOW t_browse = {};
    t_browse.hwndOwner = Owner();
    t_browse.lpszTitle = W(prompt);
    t_browse.ulFlags = BIF_RETURNONLYFSDIRS | (ShellVersion() >= 500 ? BIF_NEWDIALOGSTYLE : 0);
    if (!t_start.empty())
    {
        t_browse.lpfn = BrowseCallback;
        t_browse.lParam = reinterpret_cast<LPARAM>(W(t_start));
    }
    PIDLIST_ABSOLUTE t_list = SHBrowseForFolderW(&t_browse);
    if (t_list == nullptr)
        return t_outcome;
    wchar_t t_path[MAX_PATH] = {};
    if (SHGetPathFromIDListW(t_list, t_path) && t_path[0] != L'\0')
    {
        s_last_folder = FromW(t_path);
        t_outcome.answer = TQWin32NativePathToScript(s_last_folder);
        t_outcome.chosen = true;
    }
    CoTaskMemFree(t_list);
    return t_outcome;
}

void Report(const Outcome &outcome, const std::u16string *type_filter, TQStringRef &r_answer, TQStringRef &r_result)
{
    r_answer = nullptr;
    r_result = nullptr;
    if (!outcome.chosen)
    {
        (void)TQStringCreateWithCString("Cancel", r_result);
        return;
    }
    r_answer = FromU16(outcome.answer);
    if (type_filter != nullptr)
        r_result = FromU16(TQWin32FilterDescription(*type_filter, outcome.type_index));
}

void RunFileDialog(TQStringRef prompt, const std::u16string &filter, TQStringRef initial, uint32_t options,
                   TQStringRef &r_answer, TQStringRef &r_result)
{
    TQWin32DialogStart t_start = StartOf(initial, (options & kTQWin32DialogSave) != 0);
    std::u16string t_prompt = U16(prompt);
    Outcome t_outcome = TQWin32VersionWord() >= kItemDialogVersion ? RunItemDialog(t_prompt, filter, t_start, options)
                                                                 : RunLegacyFileDialog(t_prompt, filter, t_start,
                                                                                       options);
    SettleMouse();
    Report(t_outcome, (options & kTQWin32DialogTypes) != 0 ? &filter : nullptr, r_answer, r_result);
}

std::vector<std::u16string> TypesOf(const TQStringRef *types, uindex_t count)
{
    std::vector<std::u16string> t_types;
    for (uindex_t i = 0; i < count; i++)
        t_types.push_back(U16(types[i]));
    return t_types;
}

COLORREF s_custom_colors[16] = {};

}  // namespace

void TQWin32FileDialog(TQStringRef, TQStringRef prompt, TQStringRef filter, TQStringRef initial, uint32_t options,
                       TQStringRef &r_answer, TQStringRef &r_result)
{
    RunFileDialog(prompt, TQWin32FilterFromString(U16(filter)), initial, options, r_answer, r_result);
}

void TQWin32FileDialogSave(TQStringRef, TQStringRef prompt, TQStringRef filter, TQStringRef initial,
                           uint32_t options, TQStringRef &r_answer, TQStringRef &r_result)
{
    RunFileDialog(prompt, TQWin32FilterFromString(U16(filter)), initial, options | kTQWin32DialogSave, r_answer,
                  r_result);
}

void TQWin32FileDialogWithTypes(TQStringRef, TQStringRef prompt, const TQStringRef *types, uindex_t count,
                                TQStringRef initial, uint32_t options, TQStringRef &r_answer, TQStringRef &r_result)
{
    RunFileDialog(prompt, TQWin32FilterFromTypes(TypesOf(types, count)), initial, options | kTQWin32DialogTypes,
                  r_answer, r_result);
}

void TQWin32FileDialogWithTypesSave(TQStringRef, TQStringRef prompt, const TQStringRef *types, uindex_t count,
                                    TQStringRef initial, uint32_t options, TQStringRef &r_answer,
                                    TQStringRef &r_result)
{
    RunFileDialog(prompt, TQWin32FilterFromTypes(TypesOf(types, count)), initial,
                  options | kTQWin32DialogTypes | kTQWin32DialogSave, r_answer, r_result);
}

void TQWin32FolderDialog(TQStringRef, TQStringRef prompt, TQStringRef initial, uint32_t options,
                         TQStringRef &r_answer, TQStringRef &r_result)
{
    std::u16string t_prompt = U16(prompt);
    Outcome t_outcome;
    if (TQWin32VersionWord() >= kItemDialogVersion)
    {
        TQWin32DialogStart t_start = StartOf(initial, false);
        t_outcome = RunItemDialog(t_prompt, std::u16string(), t_start, options | kTQWin32DialogFolder);
    }
    else
    {
        std::u16string t_initial = initial != nullptr && !TQStringIsEmpty(initial)
                                       ? TQWin32ScriptPathToNative(TQWin32DialogSlashes(U16(initial)))
                                       : std::u16string();
        t_outcome = RunLegacyFolderDialog(t_prompt, t_initial);
    }
    SettleMouse();
    Report(t_outcome, nullptr, r_answer, r_result);
}

bool TQWin32ColorDialog(TQStringRef, const TQColor &initial, bool &r_chosen, TQColor &r_colour)
{
    CHOOSECOLORW t_request = {};
    t_request.lStructSize = sizeof t_request;
    t_request.hwndOwner = Owner();
    t_request.lpCustColors = s_custom_colors;
    t_request.rgbResult = RGB(TQWin32ChannelToDialog(initial.red), TQWin32ChannelToDialog(initial.green),
                              TQWin32ChannelToDialog(initial.blue));
    t_request.Flags = CC_RGBINIT;
    // An error counts as cancelling.
    r_chosen = ChooseColorW(&t_request) != FALSE;
    if (r_chosen)
        r_colour = TQColor{TQWin32ChannelFromDialog(GetRValue(t_request.rgbResult)),
                           TQWin32ChannelFromDialog(GetGValue(t_request.rgbResult)),
                           TQWin32ChannelFromDialog(GetBValue(t_request.rgbResult))};
    SettleMouse();
    return true;
}

void TQWin32GetCustomColors(TQColor *r_colours, uindex_t &r_count)
{
    for (uindex_t i = 0; i < 16; i++)
        r_colours[i] = TQColor{GetRValue(s_custom_colors[i]), GetGValue(s_custom_colors[i]),
                               GetBValue(s_custom_colors[i])};
    r_count = 16;
}

void TQWin32SetCustomColors(const TQColor *colours, uindex_t count)
{
    for (uindex_t i = 0; i < 16 && i < count; i++)
        s_custom_colors[i] = RGB(TQWin32ChannelToDialog(colours[i].red), TQWin32ChannelToDialog(colours[i].green),
                                 TQWin32ChannelToDialog(colours[i].blue));
}

namespace
{

bool ChooseFile(TQDialogNativeChoosers::FileKind kind, TQStringRef title, TQStringRef prompt, TQStringRef filter,
                const TQStringRef *types, uindex_t type_count, TQStringRef initial, uint32_t options,
                TQStringRef &r_chosen, TQStringRef &r_type)
{
    // Only the several-files bit is the dialogs'.
    uint32_t t_options = options & kTQWin32DialogSeveral;
    TQStringRef t_result = nullptr;
    bool t_types = types != nullptr && type_count > 0;
    if (kind == TQDialogNativeChoosers::kAnswerFolder)
        TQWin32FolderDialog(title, prompt, initial, t_options, r_chosen, t_result);
    else if (kind == TQDialogNativeChoosers::kAskFile)
    {
        if (t_types)
            TQWin32FileDialogWithTypesSave(title, prompt, types, type_count, initial, t_options, r_chosen, t_result);
        else
            TQWin32FileDialogSave(title, prompt, filter, initial, t_options, r_chosen, t_result);
    }
    else if (t_types)
        TQWin32FileDialogWithTypes(title, prompt, types, type_count, initial, t_options, r_chosen, t_result);
    else
        TQWin32FileDialog(title, prompt, filter, initial, t_options, r_chosen, t_result);
    // The engine says "Cancel" itself; a type is reported with a choice.
    if (t_result != nullptr && (r_chosen == nullptr || !t_types || TQStringIsEmpty(t_result)))
    {
        TQValueRelease(t_result);
        t_result = nullptr;
    }
    r_type = t_result;
    return true;
}

bool ChooseColor(TQStringRef title, const TQColor &initial, bool, bool &r_chosen, TQColor &r_colour)
{
    return TQWin32ColorDialog(title, initial, r_chosen, r_colour);
}

const TQDialogNativeChoosers kChoosers = {ChooseFile, ChooseColor, TQWin32GetCustomColors, TQWin32SetCustomColors};

}  // namespace

const TQDialogNativeChoosers &TQWin32NativeChoosers()
{
    return kChoosers;
}

#endif
