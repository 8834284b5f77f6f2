// A deployed capsule read from a file, as start-up reads "<program>.dat":
// outside bytes written to a file of the target's own, fed to the reader
// whole, from an offset past a prefix, or with their first part from memory
// and the rest from the file, and their records handed to the stack readers
// of deployed start-up (start-up scripts, modules and externals are not run).
// Whatever the bytes, the reader ends cleanly, reading no stack where the
// records hold none, and every stack it read is destroyed again.
//
// Input: byte 0 bit 0 set: the rest after byte 1 is inflated records
// (deflated here), clear: the compressed capsule; bits 1-2 how it is fed
// (0 the file, 1 a prefix of byte 1 words from memory, 2 the file from an
// offset past byte 1 words of prefix). Byte 1: the prefix in 4-byte words.
#include "fuzz/capsule-fuzz.h"
#include "fuzz/stack-fuzz.h"

#include "engine/objects/storage/capsule.h"
#include "engine/runtime/object-handle.h"

#include <algorithm>
#include <fstream>
#include <vector>

using fuzz::Check;

namespace
{

TQStack *s_application = nullptr;
std::string s_path;
// The stacks this input read, to be destroyed after it.
std::vector<TQStack *> s_read;

bool ReadMain(TQFileHandle *payload, uint32_t length, bool script_only, TQObject *&r_stack)
{
    TQStack *t_stack = nullptr;
    uint32_t t_status = script_only ? g_dispatch->readCapsuleScriptOnlyMainStack(payload, length, t_stack)
                                    : g_dispatch->readCapsuleMainStack(payload, t_stack);
    if (t_status != 0 || t_stack == nullptr)
        return false;
    s_read.push_back(t_stack);
    r_stack = t_stack;
    return true;
}

bool ReadStack(TQFileHandle *payload, uint32_t length, bool script_only)
{
    TQStack *t_stack = nullptr;
    const char *t_message = nullptr;
    uint32_t t_status =
        script_only ? g_dispatch->readCapsuleScriptOnlyStack(kTQEmptyString, payload, length, nullptr, t_stack)
                    : g_dispatch->readCapsuleStack(kTQEmptyString, kTQEmptyString, payload, nullptr, t_stack, t_message);
    if (t_status != 0 || t_stack == nullptr)
        return false;
    s_read.push_back(t_stack);
    return true;
}

bool AddMapping(TQStringRef text)
{
    return g_dispatch->addLibraryMapping(text);
}

const TQCapsuleStartupOperations kOperations = {ReadMain,   ReadStack,           fuzz::RunNoScript,
                                                AddMapping, fuzz::LoadNoModules, fuzz::LoadNoExternal};

bool Start()
{
    s_application = fuzz::StartStackEngine();
    std::string t_folder = fuzz::MakeOwnTempFolder("capsule_file_fuzz");
    if (s_application == nullptr || t_folder.empty())
        return false;
    s_path = t_folder + "/program.dat";
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("capsule_file_fuzz", size, 1 << 20) || size < 2)
        return 0;
    static const bool s_started = Start();
    Check(s_started, "start-up failed");

    std::vector<uint8_t> t_capsule = fuzz::CapsuleBytes(data + 2, size - 2, (data[0] & 1) != 0);
    uint32_t t_mode = (data[0] >> 1) % 3;
    size_t t_prefix = std::min<size_t>(size_t(data[1]) * 4, t_capsule.size() / 4 * 4);
    {
        std::ofstream t_file(s_path, std::ios::binary | std::ios::trunc);
        // The file from an offset: a prefix of junk the reader must pass over.
        if (t_mode == 2)
            t_file.write(std::string(size_t(data[1]) * 4, '\x5A').data(), std::streamsize(data[1]) * 4);
        if (t_mode == 1)
            t_file.write(reinterpret_cast<const char *>(t_capsule.data()) + t_prefix,
                         std::streamsize(t_capsule.size() - t_prefix));
        else
            t_file.write(reinterpret_cast<const char *>(t_capsule.data()), std::streamsize(t_capsule.size()));
        Check(bool(t_file), "capsule file not written");
    }

    TQCapsuleContext t_context;
    t_context.operations = &kOperations;
    TQCapsuleReader *t_reader = nullptr;
    Check(TQCapsuleReaderCreate(TQCapsuleHandleRecord, &t_context, t_reader), "reader not made");
    bool t_added;
    if (t_mode == 1)
        t_added = TQCapsuleReaderAddData(t_reader, t_capsule.data(), uint32_t(t_prefix), false) &&
                  TQCapsuleReaderAddFile(t_reader, s_path.c_str(), 0, true);
    else
        t_added = TQCapsuleReaderAddFile(t_reader, s_path.c_str(), t_mode == 2 ? uint64_t(data[1]) * 4 : 0, true);
    Check(t_added, "capsule file not added");
    (void)TQCapsuleReaderProcess(t_reader);
    TQCapsuleReaderDestroy(t_reader);
    Check(t_context.main_stack == nullptr ||
              std::find(s_read.begin(), s_read.end(), t_context.main_stack) != s_read.end(),
          "a main stack that was never read");

    for (TQObjectHandle **t_handle : {&g_default_stack, &g_chosen_default_stack})
        if (*t_handle != nullptr)
        {
            (*t_handle)->release();
            *t_handle = nullptr;
        }
    for (TQStack *t_stack : s_read)
        if (t_stack != s_application)
            g_dispatch->destroyStack(t_stack, true);
    s_read.clear();
    TQDeletionPoolDrain();
    return fuzz::Finish();
}
