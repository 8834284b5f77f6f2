// Writes outside bytes to a file of the target's own and loads it as binary
// data and as text. Binary loading gives the bytes back; text loading reads a
// byte-order mark (UTF-8, UTF-16 or UTF-32 of either order; native text
// without one) and turns every line ending into a line feed, which the
// target checks against its own reading of the bytes.
#include "engine/runtime/file-services.h"
#include "engine/runtime/globals.h"
#include "engine/script/outcome-seam.h"
#include "engine/script/variable.h"
#include "foundation/data.h"
#include "fuzz/fuzz-support.h"
#include "platform/linux/posix-system.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using fuzz::Check;

// State shared by all inputs of the process: the checks find the input file through path and read
// what a load reported through result.
struct Files
{
    TQPosixSystemInterface system;
    TQVariable *result = nullptr;
    std::string folder;
    std::string path;
};

// Null until Start runs; afterwards it points at the static inside Start, which lasts until exit.
Files *s_files = nullptr;

void RemoveFolder()
{
    // The file goes first, since rmdir removes only an empty folder.
    unlink(s_files->path.c_str());
    rmdir(s_files->folder.c_str());
}

bool Start()
{
    static Files s_state;
    s_files = &s_state;
    s_state.folder = fuzz::MakeTempFolder("load-fuzz");
    if (s_state.folder.empty())
        return false;
    s_state.path = s_state.folder + "/input";
    // Registered after s_state was constructed, so at exit it runs before that object is destroyed
    // and the two paths are still there to read.
    atexit(RemoveFolder);
    g_system_interface = &s_state.system;
    g_secure_mode_mask = 0;
    if (!TQVariableCreate(TQNAME("TQresult"), s_state.result))
        return false;
    // The engine's result variable becomes the one held here, so that ResultIs and ResultIsEmpty
    // see what a load leaves in it.
    TQresult = s_state.result;
    TQScriptInstallOutcomeSeam();
    return true;
}

bool WriteInput(const uint8_t *data, size_t size)
{
    // Truncating matters because each input reuses the same path: a shorter input would otherwise
    // keep the tail of a longer one before it.
    int t_fd = open(s_files->path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (t_fd < 0)
        return false;
    size_t t_done = 0;
    // write may take fewer bytes than asked, so the loop goes on from where it stopped. An error
    // or a zero count ends it, and the short total then makes the function return false.
    while (t_done < size)
    {
        ssize_t t_written = write(t_fd, data + t_done, size - t_done);
        if (t_written <= 0)
            break;
        t_done += size_t(t_written);
    }
    // close stands first in the condition so that the descriptor is released even after a short
    // write.
    return close(t_fd) == 0 && t_done == size;
}

// No value, the null value and an empty string all count as empty.
bool ResultIsEmpty()
{
    TQValueRef t_value = s_files->result->getValue();
    return t_value == nullptr || TQValueGetTypeCode(t_value) == kTQValueTypeCodeNull ||
           (TQValueGetTypeCode(t_value) == kTQValueTypeCodeString &&
            TQStringIsEmpty(static_cast<TQStringRef>(t_value)));
}

bool ResultIs(const char *text)
{
    TQValueRef t_value = s_files->result->getValue();
    return t_value != nullptr && TQValueGetTypeCode(t_value) == kTQValueTypeCodeString &&
           TQStringIsEqualToCString(static_cast<TQStringRef>(t_value), text, kTQStringCompareExact);
}

// The encoding a leading byte-order mark announces, and its length.
TQStringEncoding MarkOf(const uint8_t *data, size_t size, size_t &r_length)
{
    // The order matters: the UTF-32LE mark begins with the two bytes of the UTF-16LE one, so FF FE
    // 00 00 must meet the longer entry first. Lengths are stored because the marks themselves
    // contain zero bytes.
    static const struct
    {
        const char *bytes;
        size_t length;
        TQStringEncoding encoding;
    } kMarks[] = {
        {"\xFF\xFE\0\0", 4, kTQStringEncodingUTF32LE}, {"\xFF\xFE", 2, kTQStringEncodingUTF16LE},
        {"\0\0\xFE\xFF", 4, kTQStringEncodingUTF32BE}, {"\xFE\xFF", 2, kTQStringEncodingUTF16BE},
        {"\xEF\xBB\xBF", 3, kTQStringEncodingUTF8},
    };
    for (const auto &t_mark : kMarks)
        if (size >= t_mark.length && memcmp(data, t_mark.bytes, t_mark.length) == 0)
        {
            r_length = t_mark.length;
            return t_mark.encoding;
        }
    r_length = 0;
    return kTQStringEncodingNative;
}

// Carriage returns, alone or before a line feed, and paragraph separators
// become line feeds; line separators vertical tabs.
std::vector<unichar_t> ModelLines(TQStringRef text)
{
    std::vector<unichar_t> t_units;
    uindex_t t_length = TQStringGetLength(text);
    for (uindex_t i = 0; i < t_length; i++)
    {
        unichar_t t_unit = TQStringGetCharAtIndex(text, i);
        if (t_unit == '\r')
        {
            // Skips the line feed of a pair so that it counts once: the six units "a\r\nb\rc"
            // become the five of "a\nb\nc". The bound keeps a carriage return at the end of the
            // text from looking past it.
            if (i + 1 < t_length && TQStringGetCharAtIndex(text, i + 1) == '\n')
                i++;
            t_unit = '\n';
        }
        else if (t_unit == 0x2029)
            t_unit = '\n';
        else if (t_unit == 0x2028)
            t_unit = '\v';
        t_units.push_back(t_unit);
    }
    return t_units;
}

void CheckBinary(TQStringRef path, const uint8_t *data, size_t size)
{
    // A leftover text is planted first; without it, a load that never touched the result would
    // pass the emptiness check below.
    Check(s_files->result->setCString("stale"), "result not set");
    TQDataRef t_data = nullptr;
    Check(TQFileLoadBinary(path, t_data), "binary file not loaded");
    // The size test keeps memcmp away from an empty file's data pointer.
    Check(TQDataGetLength(t_data) == size && (size == 0 || memcmp(TQDataGetBytePtr(t_data), data, size) == 0),
          "binary file loaded differently");
    Check(ResultIsEmpty(), "a binary load left the result set");
    TQValueRelease(t_data);
}

void CheckText(TQStringRef path, const uint8_t *data, size_t size)
{
    size_t t_mark;
    TQStringEncoding t_encoding = MarkOf(data, size, t_mark);
    TQStringRef t_decoded = nullptr;
    // The model decodes the bytes after the mark directly from memory. Whether this works decides
    // whether the load must succeed, and its text is what the loaded one is compared with.
    bool t_decodes = TQStringCreateWithBytes(data + t_mark, uindex_t(size - t_mark), t_encoding, false, t_decoded);
    // The model's own refusal is no fault of the loader's.
    TQErrorReset();

    Check(s_files->result->setCString("stale"), "result not set");
    TQStringRef t_text = nullptr;
    bool t_loaded = TQFileLoadText(path, t_text);
    // The loader may refuse only what the model refused too, and must then leave its error wording
    // in the result in place of "stale".
    if (!t_loaded)
    {
        Check(!t_decodes, "text file not loaded");
        Check(ResultIs("error reading file"), "a failed text load is not worded");
        return;
    }
    Check(t_decodes, "text file loaded where its bytes do not decode");
    Check(ResultIsEmpty(), "a text load left the result set");
    std::vector<unichar_t> t_expected = ModelLines(t_decoded);
    uindex_t t_length = TQStringGetLength(t_text);
    // Checked before the loop, which indexes the expected units by the loaded text's length.
    Check(t_length == t_expected.size(), "text file has the wrong length");
    for (uindex_t i = 0; i < t_length; i++)
        Check(TQStringGetCharAtIndex(t_text, i) == t_expected[i], "text file loaded differently");
    TQValueRelease(t_text);
    TQValueRelease(t_decoded);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("file_load_fuzz", size, 1u << 16))
        return 0;
    // Set up on the first input only; later inputs reuse the folder, the variable and the path.
    static const bool s_ready = Start();
    Check(s_ready, "file services not set up");
    Check(WriteInput(data, size), "input file not written");

    TQStringRef t_path = nullptr;
    Check(TQStringCreateWithCString(s_files->path.c_str(), t_path), "path not made");
    // Both checks read the same file, and each plants its own stale result, so neither relies on
    // what the other left.
    CheckBinary(t_path, data, size);
    CheckText(t_path, data, size);
    TQValueRelease(t_path);
    return fuzz::Finish();
}
