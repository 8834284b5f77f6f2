/*
 * Carries out scripts' socket and URL commands, address and proxy functions, and network
 * properties by turning each into calls on the socket layer, the system interface or messages to
 * script objects. Socket commands look the socket up by name, hand it to the socket layer with the
 * context's object as owner, and answer through the result or "it". URL work that is not done
 * locally is sent as a message to that object, and the handler's answer is read back from the
 * result variable, so nothing may overwrite that variable in between. The proxy functions share
 * one script environment that lives from one call to the next: the overload that takes a script
 * builds it, the other one queries it. The properties read and write engine globals, converting
 * between script values and the stored form.
 */
#include "engine/exec/network.h"

#include "engine/exec/global-property-accessors.h"
#include "engine/exec/global-settings.h"
#include "engine/exec/system-environment.h"
#include "engine/objects/object/object.h"
#include "engine/runtime/file-services.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/host-names.h"
#include "engine/runtime/local-urls.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/platform-seam.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/regex.h"
#include "engine/runtime/script-environment.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/sockets.h"
#include "engine/runtime/system-interface.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/exec-context.h"
#include "engine/script/parameter.h"
#include "engine/script/variable.h"
#include "foundation/data.h"
#include "foundation/list.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace
{

// Holds the environment of the last proxy script that ran successfully. Null means there is none,
// and proxy queries then answer with the empty string.
TQScriptEnvironment *s_proxy_environment = nullptr;

// Four dotted numbers, each from 0 to 255: the three alternatives cover 250-255, 200-249 and
// 0-199, the last with optional leading digits. A part of 256 fits none of them, because after
// "25" the pattern needs a dot or a word boundary and finds a 6.
const char *const kInterfacePattern =
    "\\b(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\."
    "(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\b";

// Folds the two ways of saying "no name" into one test. Most callers then pass nullptr on to the
// socket layer, so that an empty name is never taken for a real message or host.
bool IsNone(TQNameRef name)
{
    return name == nullptr || TQNameIsEmpty(name);
}

// A socket the script may still use: one that is closing no longer counts.
TQSocket *FindOpenSocket(TQNameRef name)
{
    uindex_t t_index;
    if (!TQSocketTableFind(name, t_index))
        return nullptr;
    TQSocket *t_socket = TQSocketTableGet(t_index);
    return t_socket != nullptr && !t_socket->closing ? t_socket : nullptr;
}

// Shared answer of the commands that need an open socket. It goes into the result and leaves the
// execution status alone, so the script carries on.
void NotOpen(TQExecContext &ctxt)
{
    TQResultSetCString(ctxt, "socket is not open");
}

// Messages need the object itself, while the socket layer is given the handle in ctxt.object. Null
// when the context has no handle.
TQObject *Target(TQExecContext &ctxt)
{
    return ctxt.object != nullptr ? ctxt.object->get() : nullptr;
}

// The result variable as a string; the empty string when it has none.
void ResultText(TQExecContext &ctxt, TQStringRef &r_text)
{
    // The checks run in this order because getValue() may only be reached once the variable exists
    // and is defined. A value that does not convert to a string also ends as the empty string, not
    // as an error.
    if (TQresult == nullptr || TQresult->isUndefined() || !ctxt.convertToString(TQresult->getValue(), r_text))
        r_text = TQValueRetain(kTQEmptyString);
}

// The outcome of a URL message: an error fails the command; a message that
// went unhandled would reach the platform's own client, and the Linux build
// has none.
void AfterUrlMessage(TQExecContext &ctxt, TQMessageStatus status)
{
    if (status == kTQMessageStatusError)
        ctxt.status = kTQExecStatusError;
}

// Sent as "send" does: a handler's result must outlive the message, since
// the command or function answers with it.
TQMessageStatus SendUrlMessage(TQExecContext &ctxt, TQNameRef message, TQValueRef first, TQValueRef second)
{
    // The parameters form a linked list, and the second is hung on the first one's next field. A
    // caller may therefore pass a second value only together with a first; passing neither sends
    // the message without parameters.
    TQParameter *t_chain = nullptr;
    if ((first != nullptr && !TQParameterCreate(first, t_chain)) ||
        (second != nullptr && !TQParameterCreate(second, t_chain->next)))
    {
        // Reached when either parameter could not be made, so the chain may hold the first one
        // already and must be freed here.
        TQParameterFreeChain(t_chain);
        return kTQMessageStatusError;
    }
    TQMessageStatus t_status = TQObjectSendMessage(Target(ctxt), message, t_chain, true, true, false);
    // The chain belongs to this function and not to the message, so it is freed whatever the
    // status was.
    TQParameterFreeChain(t_chain);
    return t_status;
}

// Common body of the three open commands, which differ only in the datagram, secure and verify
// flags. The network permission is asked before the name is looked up, so a refused script learns
// nothing about existing sockets from the result.
void OpenSocket(TQExecContext &ctxt, TQNameRef name, TQNameRef local_address, TQNameRef message,
                TQNameRef end_host, bool datagram, bool secure, bool verify)
{
    if (!TQExecContextCheckSecurityNetwork(ctxt))
        return;
    // A closing socket does not count here, so a script may ask for a name again while its earlier
    // socket is still shutting down.
    if (FindOpenSocket(name) != nullptr)
    {
        TQResultSetCString(ctxt, "socket is already open");
        return;
    }
    // Cleared before the open, not after it, so that a message the socket layer leaves in the
    // result while opening is not wiped.
    TQResultSetEmpty(ctxt);
    TQStringRef t_local = IsNone(local_address) ? nullptr : TQNameGetString(local_address);
    TQSocket *t_socket = TQSocketOpen(name, t_local, datagram, ctxt.object, IsNone(message) ? nullptr : message,
                                      secure, verify, IsNone(end_host) ? nullptr : end_host);
    if (t_socket != nullptr)
        (void)TQSocketListAdd(t_socket);  // a refusal fails the socket and tells its owner
}

// Common body of the three accept commands. Both the result and "it" are emptied before the
// permission check, so a refusal or a failed listen leaves empty data in "it" and not a value from
// an earlier command.
void Accept(TQExecContext &ctxt, uint16_t port, TQNameRef message, bool datagram, bool secure, bool verify)
{
    TQResultSetEmpty(ctxt);
    ctxt.setIt(kTQEmptyData);
    if (!TQExecContextCheckSecurityNetwork(ctxt))
        return;
    TQSocket *t_socket = TQSocketListen(port, ctxt.object, IsNone(message) ? nullptr : message, datagram, secure);
    if (t_socket == nullptr)
        return;
    // Set before the listener joins the list, so it is in place by the time the socket is
    // registered.
    t_socket->verify = verify;
    TQValueHolder<TQNameObj> t_name;
    // The name gets its own reference before the socket is handed to the list. If the list refuses
    // the socket, t_socket need not be usable afterwards, so nothing below reads from it.
    t_name.Set(TQValueRetain(t_socket->name));
    if (TQSocketListAdd(t_socket))
        ctxt.setIt(t_name.Get());
}

void ReadFromSocket(TQExecContext &ctxt, TQNameRef name, uint32_t count, const char *terminator, TQNameRef message)
{
    TQSocket *t_socket = FindOpenSocket(name);
    if (t_socket == nullptr)
    {
        NotOpen(ctxt);
        return;
    }
    // Without a message the command itself delivers the data, in "it". With one, the data reaches
    // the script through that message and "it" is left untouched.
    bool t_waits = IsNone(message);
    // A datagram socket delivers its datagrams only through a message.
    if (t_socket->datagram && t_waits)
    {
        ctxt.throwError(kTQExecErrorDatagramReadWithoutMessage);
        return;
    }
    TQResultSetEmpty(ctxt);
    TQDataRef t_data = TQSocketRead(t_socket, ctxt.object, count, terminator, t_waits ? nullptr : message);
    // A read that yields nothing sets "it" to empty data, so a value from an earlier command
    // cannot be mistaken for what was read.
    if (t_waits)
        ctxt.setIt(t_data != nullptr ? static_cast<TQValueRef>(t_data) : kTQEmptyData);
    // The reference returned by the read is owned here and is dropped once "it" has been set.
    TQValueRelease(t_data);
}

// The address of one end of a named socket, or "not an open socket".
void SocketAddress(TQExecContext &ctxt, TQNameRef name, bool peer, TQStringRef &r_result)
{
    TQSocket *t_socket = FindOpenSocket(name);
    bool t_made;
    if (t_socket == nullptr)
        t_made = TQStringCreateWithCString("not an open socket", r_result);
    else if (peer)
    {
        // No peer leaves the empty string.
        (void)TQSocketGetPeerAddress(t_socket, r_result);
        // The string is tested and not the call's return value, so the empty string left for a
        // missing peer counts as an answer. This works only if r_result is null on entry.
        t_made = r_result != nullptr;
    }
    else
    {
        // A local address that cannot be found is answered with the empty string and does not fail
        // the function, which matches how a missing peer is treated.
        t_made = TQSocketGetLocalAddress(t_socket, r_result);
        if (!t_made)
        {
            r_result = TQValueRetain(kTQEmptyString);
            t_made = true;
        }
    }
    if (!t_made)
        ctxt.status = kTQExecStatusError;
}

// A text from the script environment as a string; empty for none. Takes the
// text over.
bool TakeEnvironmentText(char *text, TQStringRef &r_string)
{
    if (text == nullptr)
    {
        r_string = TQValueRetain(kTQEmptyString);
        return true;
    }
    bool t_made = TQStringCreateWithCString(text, r_string);
    // These texts come from the C heap, so they are released with free() and not with the engine's
    // TQMemoryDeallocate. The text is freed even when the string could not be made.
    free(text);
    return t_made;
}

// Copies with malloc, terminating zero included, so that the receiver can release the text with
// free(). Null when memory runs out.
char *Duplicate(const char *text)
{
    size_t t_length = strlen(text);
    char *t_copy = static_cast<char *>(malloc(t_length + 1));
    if (t_copy != nullptr)
        memcpy(t_copy, text, t_length + 1);
    return t_copy;
}

// Callback through which a proxy script looks up a host name. It takes exactly one argument; a
// wrong count, a null argument or a failed lookup all answer null. The port is passed as 0 because
// only the address part is turned into text.
char *DnsResolve(const char *const *arguments, uint32_t count)
{
    if (count != 1 || arguments[0] == nullptr)
        return nullptr;
    TQValueHolder<TQStringObj> t_host, t_address;
    struct sockaddr_in t_resolved;
    if (!TQStringCreateWithCString(arguments[0], t_host.Ref()) || !TQResolveHostPort(t_host.Get(), 0, t_resolved) ||
        !TQAddressToString(reinterpret_cast<struct sockaddr *>(&t_resolved), sizeof(t_resolved), false,
                           t_address.Ref()))
        return nullptr;
    char *t_text = nullptr;
    if (!TQStringConvertToCString(t_address.Get(), t_text))
        return nullptr;
    // The converted text comes from the engine's allocator, while the answer must be a malloc
    // block, hence the copy before the original is deallocated.
    char *t_copy = Duplicate(t_text);
    TQMemoryDeallocate(t_text);
    return t_copy;
}

// The socket layer knows no address of its own on this platform.
char *MyIpAddress(const char *const *, uint32_t count)
{
    return count == 0 ? Duplicate("") : nullptr;
}

// Clearing the pointer makes a second call do nothing. That matters because it is called at the
// start of every script change, after a script that failed to run, and from
// TQNetworkReleaseProxyScript.
void ReleaseProxyEnvironment()
{
    if (s_proxy_environment != nullptr)
        s_proxy_environment->release();
    s_proxy_environment = nullptr;
}

// Hands the caller a new reference to the value, with null read as the empty string. It cannot
// fail; the return value is constant.
bool CopyText(TQStringRef value, TQStringRef &r_value)
{
    r_value = TQValueRetain(value != nullptr ? value : kTQEmptyString);
    return true;
}

// The setting as a string; empty for none.
void CStringValue(TQExecContext &ctxt, const char *setting, TQStringRef &r_value)
{
    if (setting == nullptr)
        r_value = TQValueRetain(kTQEmptyString);
    else if (!TQStringCreateWithCString(setting, r_value))
        ctxt.status = kTQExecStatusError;
}

// Replaces a new[] setting; the empty text clears it.
bool SetCString(TQExecContext &ctxt, TQStringRef value, char *&x_setting)
{
    // The new text is built completely before the old setting is deleted, so a failure on the way
    // leaves the setting as it was. An empty value skips the conversion and stores null, which
    // CStringValue reads back as the empty string.
    char *t_text = nullptr;
    if (TQStringGetLength(value) != 0)
    {
        char *t_converted = nullptr;
        if (!TQStringConvertToCString(value, t_converted))
        {
            ctxt.status = kTQExecStatusError;
            return false;
        }
        size_t t_length = strlen(t_converted);
        // The setting is later released with delete[], so the converted text cannot be stored
        // directly: it comes from another allocator and is copied into a new[] block.
        t_text = new (std::nothrow) char[t_length + 1];
        if (t_text != nullptr)
            memcpy(t_text, t_converted, t_length + 1);
        TQMemoryDeallocate(t_converted);
        if (t_text == nullptr)
        {
            ctxt.status = kTQExecStatusError;
            return false;
        }
    }
    delete[] x_setting;
    x_setting = t_text;
    return true;
}

}  // namespace

// ---- Socket commands ----

void TQExecOpenSocket(TQExecContext &ctxt, TQNameRef name, TQNameRef local_address, TQNameRef message,
                      TQNameRef end_host)
{
    OpenSocket(ctxt, name, local_address, message, end_host, false, false, false);
}

void TQExecOpenSecureSocket(TQExecContext &ctxt, TQNameRef name, TQNameRef local_address, TQNameRef message,
                            TQNameRef end_host, bool verify)
{
    OpenSocket(ctxt, name, local_address, message, end_host, false, true, verify);
}

void TQExecOpenDatagramSocket(TQExecContext &ctxt, TQNameRef name, TQNameRef local_address, TQNameRef message,
                              TQNameRef end_host)
{
    OpenSocket(ctxt, name, local_address, message, end_host, true, false, false);
}

void TQExecCloseSocket(TQExecContext &ctxt, TQNameRef name)
{
    TQSocket *t_socket = FindOpenSocket(name);
    if (t_socket == nullptr)
    {
        NotOpen(ctxt);
        return;
    }
    // The handshake of closing may outlast this command; from the moment the closing flag is set,
    // the lookups here treat the name as not open.
    t_socket->close();
    TQResultSetEmpty(ctxt);
}

void TQExecAcceptConnections(TQExecContext &ctxt, uint16_t port, TQNameRef message)
{
    Accept(ctxt, port, message, false, false, false);
}

void TQExecAcceptDatagramConnections(TQExecContext &ctxt, uint16_t port, TQNameRef message)
{
    Accept(ctxt, port, message, true, false, false);
}

void TQExecAcceptSecureConnections(TQExecContext &ctxt, uint16_t port, TQNameRef message, bool verify)
{
    Accept(ctxt, port, message, false, true, verify);
}

void TQExecReadFromSocketFor(TQExecContext &ctxt, TQNameRef name, uint32_t count, uint32_t unit, TQNameRef message)
{
    // The count is passed on unchanged and the terminator says what it counts. Asking for 3 with
    // unit 10 passes 3 and a line feed; a unit not listed keeps the null terminator.
    const char *t_terminator = nullptr;
    switch (unit)
    {
    case 9:
        t_terminator = ",";
        break;
    case 10:
        t_terminator = "\n";
        break;
    case 16:
        t_terminator = " ";
        break;
    default:
        break;
    }
    ReadFromSocket(ctxt, name, count, t_terminator, message);
}

void TQExecReadFromSocketUntil(TQExecContext &ctxt, TQNameRef name, TQStringRef terminator, TQNameRef message)
{
    char *t_terminator = nullptr;
    if (terminator != nullptr && !TQStringConvertToCString(terminator, t_terminator))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    // The count is 0 because the terminator alone decides where this read ends. ReadFromSocket
    // reports its failures through the context and returns here in every case, so the converted
    // terminator is always deallocated below.
    ReadFromSocket(ctxt, name, 0, t_terminator, message);
    TQMemoryDeallocate(t_terminator);
}

void TQExecWriteToSocket(TQExecContext &ctxt, TQNameRef name, TQStringRef data, TQNameRef message)
{
    TQSocket *t_socket = FindOpenSocket(name);
    if (t_socket == nullptr)
    {
        NotOpen(ctxt);
        return;
    }
    // Emptied before the write, so that anything the write reports in the result stays there.
    TQResultSetEmpty(ctxt);
    TQSocketWrite(data, t_socket, ctxt.object, IsNone(message) ? nullptr : message);
}

void TQExecSecureSocket(TQExecContext &ctxt, TQNameRef name, bool verify, TQNameRef end_host)
{
    TQSocket *t_socket = FindOpenSocket(name);
    if (t_socket == nullptr)
    {
        NotOpen(ctxt);
        return;
    }
    // Here a missing end host is passed as the empty name, whereas the open commands pass null for
    // it.
    t_socket->secureSocket(verify, end_host != nullptr ? end_host : kTQEmptyName);
    TQResultSetEmpty(ctxt);
}

// ---- URL commands ----

void TQExecLoadUrl(TQExecContext &ctxt, TQStringRef url, TQNameRef message)
{
    // Null is replaced by the empty name so that the handler receives two parameters in every
    // case; SendUrlMessage would leave a null one out.
    TQValueRef t_message = message != nullptr ? static_cast<TQValueRef>(message) : kTQEmptyName;
    AfterUrlMessage(ctxt, SendUrlMessage(ctxt, kTQLoadURLName, url, t_message));
}

void TQExecUnloadUrl(TQExecContext &ctxt, TQStringRef url)
{
    AfterUrlMessage(ctxt, SendUrlMessage(ctxt, kTQUnloadURLName, url, nullptr));
}

void TQExecPostToUrl(TQExecContext &ctxt, TQValueRef data, TQStringRef url)
{
    // Checked before anything is sent, so a URL without a scheme reaches no handler. The complaint
    // goes into the result, and "it" keeps its earlier value.
    if (!TQUrlHasScheme(url))
    {
        TQValueHolder<TQStringObj> t_message;
        if (!TQStringFormat(t_message.Ref(), "invalid URL: %@", url))
        {
            ctxt.status = kTQExecStatusError;
            return;
        }
        TQResultSetValue(ctxt, t_message.Get());
        return;
    }
    TQMessageStatus t_status = SendUrlMessage(ctxt, kTQPostURLName, data, url);
    if (t_status == kTQMessageStatusError)
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    // The handler's return value is the reply to the post and is moved from the result variable
    // into "it". A handler that returned nothing gives the empty string.
    if (TQresult != nullptr && !TQresult->isUndefined())
        ctxt.setIt(TQresult->getValue());
    else
        ctxt.setIt(kTQEmptyString);
}

// Chooses by prefix, ignoring case: local files are deleted directly, resource files are passed to
// the runtime, and other URLs with a scheme become a message to a handler.
void TQExecDeleteUrl(TQExecContext &ctxt, TQStringRef url)
{
    uindex_t t_length = TQStringGetLength(url);
    uindex_t t_prefix = 0;
    // The length must exceed the prefix, so a bare "file:" is not treated as a file. For
    // "file:/tmp/a" the length is 11 and the prefix 5, so the 6 characters "/tmp/a" are taken as
    // the path.
    if (t_length > 5 && TQStringBeginsWithCString(url, "file:", kTQStringCompareCaseless))
        t_prefix = 5;
    else if (t_length > 8 && TQStringBeginsWithCString(url, "binfile:", kTQStringCompareCaseless))
        t_prefix = 8;
    if (t_prefix != 0)
    {
        // Local files fall under the disk permission, not the network one, and it is asked before
        // the path is even resolved.
        if (!TQExecContextCheckSecurityDisk(ctxt))
            return;
        TQValueHolder<TQStringObj> t_path, t_resolved, t_native;
        // The steps stop at the first failure, and each one works on the previous one's output.
        // Failing to copy, resolve, convert or delete all give the same message in the result and
        // no execution error.
        bool t_deleted = TQStringCopySubstring(url, TQRange{t_prefix, t_length - t_prefix}, t_path.Ref()) &&
                         TQSystemResolvePath(t_path.Get(), t_resolved.Ref()) &&
                         TQSystemPathToNative(t_resolved.Get(), t_native.Ref()) &&
                         g_system_interface->deleteFile(t_native.Get());
        if (t_deleted)
            TQResultSetEmpty(ctxt);
        else
            TQResultSetCString(ctxt, "can't delete that file");
        return;
    }
    if (t_length > 8 && TQStringBeginsWithCString(url, "resfile:", kTQStringCompareCaseless))
    {
        TQValueHolder<TQStringObj> t_path;
        if (!TQStringCopySubstring(url, TQRange{8, t_length - 8}, t_path.Ref()))
        {
            ctxt.status = kTQExecStatusError;
            return;
        }
        // Told through the result: this platform has no resource forks.
        (void)TQSystemSaveResourceFork(t_path.Get(), kTQEmptyData);
        return;
    }
    if (!TQUrlHasScheme(url))
    {
        TQValueHolder<TQStringObj> t_message;
        if (TQStringFormat(t_message.Ref(), "invalid URL: %@", url))
            TQResultSetValue(ctxt, t_message.Get());
        else
            ctxt.status = kTQExecStatusError;
        return;
    }
    // Deleting is what the script asked for, so a locked message path must
    // not silence it.
    bool t_locked = g_lockmessages;
    g_lockmessages = false;
    TQMessageStatus t_status = SendUrlMessage(ctxt, kTQDeleteURLName, url, nullptr);
    // Restored before the status is looked at, so an error in the handler cannot leave messages
    // unlocked for the rest of the script.
    g_lockmessages = t_locked;
    AfterUrlMessage(ctxt, t_status);
}

// Works out the complete new content first and stores it with a single TQUrlPut at the end. A
// failure while building the content therefore leaves the URL unchanged.
void TQExecPutIntoUrl(TQExecContext &ctxt, TQValueRef value, uint32_t preposition, TQStringRef url, TQStringRef text,
                      uindex_t start, uindex_t end)
{
    constexpr uint32_t kAfter = 1, kBefore = 4, kInto = 7;
    TQValueHolder<TQValueObj> t_content;
    bool t_made;
    if (text != nullptr)
    {
        TQValueHolder<TQStringObj> t_value, t_text;
        // The edit is made on a mutable copy, so the caller's text stays as it was.
        t_made = ctxt.convertToString(value, t_value.Ref()) && TQStringMutableCopy(text, t_text.Ref());
        uindex_t t_length = t_made ? TQStringGetLength(t_text.Get()) : 0;
        // Both ends are limited to the text's length. With 6 characters, a chunk from 10 to 12
        // becomes 6 to 6, so the value is added at the end.
        start = start < t_length ? start : t_length;
        end = end < t_length ? end : t_length;
        // Putting into "abcdef" with start 2 and end 4 replaces "cd". If end lies before start
        // there is nothing to replace, and the value is inserted at end instead.
        if (t_made && preposition == kInto)
            t_made = end >= start ? TQStringReplace(t_text.Get(), TQRange{start, end - start}, t_value.Get())
                                  : TQStringInsert(t_text.Get(), end, t_value.Get());
        else if (t_made)
            t_made = TQStringInsert(t_text.Get(), preposition == kBefore ? start : end, t_value.Get());
        if (t_made)
            t_content.Set(t_text.Take());
    }
    else if (preposition == kInto)
    {
        // Replacing the whole content needs no fetch of the old one, and the value keeps its type,
        // so binary data is not forced through a string.
        t_content.Set(TQValueRetain(value));
        t_made = true;
    }
    else
    {
        TQValueHolder<TQValueObj> t_old;
        if (!TQUrlGet(ctxt.object, url, t_old.Ref()))
            ctxt.status = kTQExecStatusError;
        // Tests the context and not just the call's return value, so an error recorded there
        // during the fetch also stops the command before the URL is overwritten.
        if (ctxt.isFailed())
            return;
        // Puts the two parts in writing order. With old content "ab" and value "c", after gives
        // "abc" and before gives "cab".
        TQValueRef t_first = preposition == kAfter ? t_old.Get() : value;
        TQValueRef t_second = preposition == kAfter ? value : t_old.Get();
        // Text is joined as text only when both sides are strings already; converting binary data
        // to a string first could alter its bytes.
        if (TQValueGetTypeCode(t_first) == kTQValueTypeCodeString && TQValueGetTypeCode(t_second) == kTQValueTypeCodeString)
        {
            TQValueHolder<TQStringObj> t_joined;
            t_made = TQStringMutableCopy(static_cast<TQStringRef>(t_first), t_joined.Ref()) &&
                     TQStringAppend(t_joined.Get(), static_cast<TQStringRef>(t_second));
            if (t_made)
                t_content.Set(t_joined.Take());
        }
        else
        {
            // Either side is no text: the two are joined byte for byte.
            TQValueHolder<TQDataObj> t_first_data, t_second_data, t_joined;
            t_made = ctxt.convertToData(t_first, t_first_data.Ref()) &&
                     ctxt.convertToData(t_second, t_second_data.Ref()) &&
                     TQDataMutableCopy(t_first_data.Get(), t_joined.Ref()) &&
                     TQDataAppend(t_joined.Get(), t_second_data.Get());
            if (t_made)
                t_content.Set(t_joined.Take());
        }
    }
    if (!t_made)
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    // Cleared just before the store, so a message that the store leaves in the result remains for
    // the script.
    TQResultSetEmpty(ctxt);
    if (!TQUrlPut(ctxt.object, ctxt.number_format, url, t_content.Get()))
        ctxt.status = kTQExecStatusError;
}

// ---- Functions ----

void TQEvalCachedUrls(TQExecContext &ctxt, TQStringRef &r_result)
{
    (void)SendUrlMessage(ctxt, kTQGetCachedURLsName, nullptr, nullptr);
    // The handler's return value is in the result variable, so it must be read straight after the
    // message.
    ResultText(ctxt, r_result);
}

void TQEvalUrlStatus(TQExecContext &ctxt, TQStringRef url, TQStringRef &r_result)
{
    (void)SendUrlMessage(ctxt, kTQGetURLStatusName, url, nullptr);
    ResultText(ctxt, r_result);
}

void TQEvalHostName(TQExecContext &ctxt, TQStringRef &r_result)
{
    if (!TQSocketGetHostName(r_result))
        ctxt.status = kTQExecStatusError;
}

void TQEvalHostAddress(TQExecContext &ctxt, TQNameRef socket, TQStringRef &r_result)
{
    SocketAddress(ctxt, socket, false, r_result);
}

void TQEvalPeerAddress(TQExecContext &ctxt, TQNameRef socket, TQStringRef &r_result)
{
    SocketAddress(ctxt, socket, true, r_result);
}

void TQEvalHostAddressToName(TQExecContext &ctxt, TQStringRef address, TQStringRef &r_result)
{
    // Asked before the lookup: a refused script must not reach the network.
    if (!TQExecContextCheckSecurityNetwork(ctxt))
    {
        r_result = TQValueRetain(kTQEmptyString);
        return;
    }
    if (!TQSocketHostAddressToName(address, r_result))
        ctxt.status = kTQExecStatusError;
}

void TQEvalOpenSockets(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQValueHolder<TQListObj> t_list;
    bool t_made = TQListCreateMutableWithDelimiterChar('\n', t_list.Ref());
    // Lists the sockets in table order, one name per line, leaving out closing ones just as
    // FindOpenSocket does. The first name that cannot be added ends the loop and fails the
    // function.
    for (uindex_t i = 0; t_made && i < TQSocketTableCount(); i++)
    {
        TQSocket *t_socket = TQSocketTableGet(i);
        if (t_socket != nullptr && !t_socket->closing)
            t_made = TQListAppend(t_list.Get(), t_socket->name);
    }
    if (!t_made || !TQListCopyAsString(t_list.Get(), r_result))
        ctxt.status = kTQExecStatusError;
}

void TQEvalDnsServers(TQExecContext &ctxt, TQStringRef &r_result)
{
    if (!TQExecContextCheckSecurityNetwork(ctxt))
        return;
    TQListRef t_servers = nullptr;
    if (g_system_interface == nullptr || !TQSystemListDNSServers(t_servers) ||
        !TQListCopyAsStringAndRelease(t_servers, r_result))
    {
        TQValueRelease(t_servers);
        ctxt.status = kTQExecStatusError;
    }
}

void TQEvalHostNameToAddress(TQExecContext &ctxt, TQStringRef host, TQNameRef message, TQStringRef &r_result)
{
    if (!TQExecContextCheckSecurityNetwork(ctxt))
    {
        r_result = TQValueRetain(kTQEmptyString);
        return;
    }
    // A lookup that cannot start leaves its message in the result.
    if (!TQSocketHostNameToAddress(host, ctxt.object, IsNone(message) ? nullptr : message, r_result))
        r_result = TQValueRetain(kTQEmptyString);
}

// Asks the script loaded by the other overload. With no environment the answer stays null, which
// TakeEnvironmentText turns into the empty string; so does a call that returns null.
void TQEvalHttpProxyForUrl(TQExecContext &ctxt, TQStringRef url, TQStringRef host, TQStringRef &r_result)
{
    char *t_answer = nullptr;
    if (s_proxy_environment != nullptr)
    {
        char *t_url = nullptr, *t_host = nullptr;
        if (!TQStringConvertToCString(url, t_url) || !TQStringConvertToCString(host, t_host))
        {
            // Gets here with a converted URL if it was the host that failed, so that text has to
            // be released before leaving.
            TQMemoryDeallocate(t_url);
            ctxt.status = kTQExecStatusError;
            return;
        }
        const char *t_arguments[] = {t_url, t_host};
        // The script must have defined a function of this name. The argument array only borrows
        // the two texts, so they are deallocated after the call has returned.
        t_answer = s_proxy_environment->call("__FindProxyForURL", t_arguments, 2);
        TQMemoryDeallocate(t_url);
        TQMemoryDeallocate(t_host);
    }
    if (!TakeEnvironmentText(t_answer, r_result))
        ctxt.status = kTQExecStatusError;
}

void TQEvalHttpProxyForUrl(TQExecContext &ctxt, TQStringRef url, TQStringRef host, TQStringRef script,
                           TQStringRef &r_result)
{
    // The old environment goes first, whatever follows. An empty script therefore simply switches
    // the proxy script off, and a script that fails to run does not bring the previous one back.
    ReleaseProxyEnvironment();
    if (TQStringGetLength(script) == 0)
    {
        r_result = TQValueRetain(kTQEmptyString);
        return;
    }
    if (g_ui_driver != nullptr)
        s_proxy_environment = g_ui_driver->createScriptEnvironment(TQSTR("javascript"));
    if (s_proxy_environment == nullptr)
    {
        r_result = TQValueRetain(kTQEmptyString);
        return;
    }
    char *t_script = nullptr;
    // Both callbacks are defined before the script runs, since its top-level code may already use
    // them.
    bool t_ready = s_proxy_environment->define("__dnsResolve", DnsResolve) &&
                   s_proxy_environment->define("__myIpAddress", MyIpAddress) &&
                   TQStringConvertToCString(script, t_script);
    // Null means the script could not be run, and the environment is then dropped so that later
    // queries do not call into a half-loaded script. Any other answer is not needed and is only
    // freed.
    char *t_ran = t_ready ? s_proxy_environment->run(t_script) : nullptr;
    TQMemoryDeallocate(t_script);
    if (t_ran == nullptr)
    {
        ReleaseProxyEnvironment();
        r_result = TQValueRetain(kTQEmptyString);
        return;
    }
    free(t_ran);
    TQEvalHttpProxyForUrl(ctxt, url, host, r_result);
}

void TQNetworkReleaseProxyScript()
{
    ReleaseProxyEnvironment();
}

// ---- Global properties ----

void TQNetworkGetAllowDatagramBroadcasts(TQExecContext &, bool &r_value)
{
    r_value = g_allowdatagrambroadcasts != 0;
}

void TQNetworkSetAllowDatagramBroadcasts(TQExecContext &, bool p_value)
{
    g_allowdatagrambroadcasts = p_value ? 1 : 0;
}

// Converts the URL result variable to a string. A variable that is missing, undefined or not
// convertible reads as the empty string without raising an error.
void TQNetworkGetURLResponse(TQExecContext &ctxt, TQStringRef &r_value)
{
    if (g_urlresult_variable == nullptr || g_urlresult_variable->isUndefined() ||
        !ctxt.convertToString(g_urlresult_variable->getValue(), r_value))
        r_value = TQValueRetain(kTQEmptyString);
}

void TQNetworkGetFTPProxy(TQExecContext &ctxt, TQStringRef &r_value)
{
    // The port is always written out: a proxy set as just "host" reads back as "host:80".
    if (g_ftpproxy == nullptr || TQStringGetLength(g_ftpproxy) == 0)
        r_value = TQValueRetain(kTQEmptyString);
    else if (!TQStringFormat(r_value, "%@:%d", g_ftpproxy, int(g_ftpproxy_port)))
        ctxt.status = kTQExecStatusError;
}

void TQNetworkSetFTPProxy(TQExecContext &ctxt, TQStringRef p_value)
{
    uindex_t t_length = TQStringGetLength(p_value);
    uindex_t t_colon;
    // Splits at the first colon. For "host:2121" the colon is at 4 and the length is 9, so the
    // host is the first 4 characters and the port text the 4 from position 5. Without a colon the
    // whole value is the host and the port becomes 80.
    bool t_has_port = TQStringFirstIndexOfChar(p_value, ':', 0, kTQStringCompareExact, t_colon);
    TQValueHolder<TQStringObj> t_host;
    if (!TQStringCopySubstring(p_value, TQRange{0, t_has_port ? t_colon : t_length}, t_host.Ref()))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    if (!t_has_port)
        g_ftpproxy_port = 80;
    else
    {
        // A port that is no number of 16 bits keeps the one before.
        TQValueHolder<TQStringObj> t_port_text;
        TQValueHolder<TQNumberObj> t_port;
        if (TQStringCopySubstring(p_value, TQRange{t_colon + 1, t_length - t_colon - 1}, t_port_text.Ref()) &&
            TQNumberParse(t_port_text.Get(), t_port.Ref()))
        {
            double t_real = TQNumberFetchAsReal(t_port.Get());
            // The range is checked on the real number before the cast, because converting an
            // out-of-range value to uint16_t is undefined. 70000 is ignored; 80.9 is cut to 80.
            if (t_real >= 0 && t_real <= 65535)
                g_ftpproxy_port = uint16_t(t_real);
        }
    }
    // The old host is released only after the new one has been copied, so a failed copy above
    // leaves the former proxy in place.
    TQValueRelease(g_ftpproxy);
    g_ftpproxy = t_host.Take();
}

void TQNetworkGetHTTPProxy(TQExecContext &, TQStringRef &r_value)
{
    (void)CopyText(g_httpproxy, r_value);
}

void TQNetworkSetHTTPProxy(TQExecContext &, TQStringRef p_value)
{
    TQValueRelease(g_httpproxy);
    g_httpproxy = TQValueRetain(p_value);
}

void TQNetworkGetHTTPHeaders(TQExecContext &, TQStringRef &r_value)
{
    (void)CopyText(g_httpheaders, r_value);
}

void TQNetworkSetHTTPHeaders(TQExecContext &, TQStringRef p_value)
{
    TQValueRelease(g_httpheaders);
    g_httpheaders = TQValueRetain(p_value);
}

void TQNetworkGetSocketTimeoutInterval(TQExecContext &, double &r_value)
{
    // Scripts see a value a thousand times the stored one: 0.25 in the global reads as 250.
    r_value = g_sockettimeoutinterval * 1000.0;
}

void TQNetworkSetSocketTimeoutInterval(TQExecContext &, double p_value)
{
    // Anything below 1, negative numbers included, is stored as 0.001 and so reads back as 1. This
    // keeps the interval above zero.
    g_sockettimeoutinterval = p_value < 1.0 ? 0.001 : p_value / 1000.0;
}

void TQNetworkGetSSLCertificates(TQExecContext &ctxt, TQStringRef &r_value)
{
    CStringValue(ctxt, g_sslcertificates, r_value);
}

void TQNetworkSetSSLCertificates(TQExecContext &ctxt, TQStringRef p_value)
{
    (void)SetCString(ctxt, p_value, g_sslcertificates);
}

void TQNetworkGetDefaultNetworkInterface(TQExecContext &ctxt, TQStringRef &r_value)
{
    CStringValue(ctxt, g_defaultnetworkinterface, r_value);
}

void TQNetworkSetDefaultNetworkInterface(TQExecContext &ctxt, TQStringRef p_value)
{
    // The empty string skips the pattern check and clears the setting. A text that does not match
    // throws an error and leaves the present interface unchanged.
    if (TQStringGetLength(p_value) != 0)
    {
        TQValueHolder<TQStringObj> t_pattern;
        if (!TQStringCreateWithCString(kInterfacePattern, t_pattern.Ref()))
        {
            ctxt.status = kTQExecStatusError;
            return;
        }
        TQRegex *t_regex = TQRegexCompile(t_pattern.Get(), true);
        bool t_matched = t_regex != nullptr && TQRegexMatch(t_regex, p_value, 0, TQStringGetLength(p_value));
        // Freed before the outcome is tested, so that neither path leaks the compiled pattern.
        TQRegexFree(t_regex);
        if (!t_matched)
        {
            ctxt.throwError(kTQExecErrorBadNetworkInterface);
            return;
        }
    }
    (void)SetCString(ctxt, p_value, g_defaultnetworkinterface);
}

void TQNetworkGetNetworkInterfaces(TQExecContext &ctxt, TQStringRef &r_value)
{
    if (g_system_interface == nullptr || !g_system_interface->getNetworkInterfaces(r_value))
        ctxt.status = kTQExecStatusError;
}
