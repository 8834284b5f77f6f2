// The pipe between the runtime library and a page process: frames of a
// 32-bit little-endian body length, then the body, a message kind byte and
// the message's values. Values are tagged: null, bool, 32-bit integer, double,
// UTF-8 string, list, dictionary (ordered key/value pairs). Both programs
// build this file; the decoder reads what the other process sent, so it
// trusts no length and bounds the nesting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace cefchannel
{

// The largest frame body either side accepts (a page source or HTML text).
constexpr uint32_t kMaxFrameSize = 64u * 1024u * 1024u;
// The deepest nesting of lists and dictionaries a frame may hold.
constexpr int kMaxDepth = 64;

enum Kind : uint8_t
{
    // library to page process
    kLoadURL = 1,          // url
    kLoadString = 2,       // html, base url
    kGoBack = 3,           //
    kGoForward = 4,        //
    kReload = 5,           // ignore cache
    kStop = 6,             //
    kClose = 7,            //
    kToPage = 8,           // name, list: a process message to the page's script side
    kGetSource = 9,        // request id, text only
    kNavigationAnswer = 10, // request id, allow, user agent
    kAuthAnswer = 11,      // request id, proceed, user, password
    kMenuAnswer = 12,      // request id, items (see kContextMenu)
    kDragAnswer = 13,      // request id, cancel
    kEditCommand = 14,     // command name
    kRunScript = 15,       // script text, no answer
    kFocus = 16,           // focused

    // page process to library
    kCreated = 64,       // window id (as a double: X ids need 32 unsigned bits)
    kLoadStart = 65,     // url, transition
    kLoadEnd = 66,       // url, http status
    kLoadError = 67,     // code, text, url
    kLoadingState = 68,  // loading, can go back, can go forward
    kEntry = 69,         // url, title, secure, http status
    kBeforeBrowse = 70,  // request id, url, user gesture, redirect, transition
    kPopup = 71,         // url, frame name, user gesture
    kFromPage = 72,      // name, list: a process message from the page's script side
    kSource = 73,        // request id, text
    kAuthRequest = 74,   // request id, proxy, host, port, realm, scheme
    kContextMenu = 75,   // request id, x, y, link url, page url, selection, editable, items
    kDragEnter = 76,     // request id, link, link url, text, operations
};

struct Value
{
    enum Type : uint8_t
    {
        kNull = 0,
        kBool = 1,
        kInt = 2,
        kDouble = 3,
        kString = 4,
        kList = 5,
        kDictionary = 6,
    };
    Type type = kNull;
    bool boolean = false;
    int32_t integer = 0;
    double number = 0.0;
    std::string text;
    std::vector<Value> items;
    std::vector<std::pair<std::string, Value>> entries;

    static Value Null() { return Value(); }
    static Value Bool(bool p_value)
    {
        Value t_value;
        t_value.type = kBool;
        t_value.boolean = p_value;
        return t_value;
    }
    static Value Int(int32_t p_value)
    {
        Value t_value;
        t_value.type = kInt;
        t_value.integer = p_value;
        return t_value;
    }
    static Value Double(double p_value)
    {
        Value t_value;
        t_value.type = kDouble;
        t_value.number = p_value;
        return t_value;
    }
    static Value String(std::string p_value)
    {
        Value t_value;
        t_value.type = kString;
        t_value.text = std::move(p_value);
        return t_value;
    }
    static Value List(std::vector<Value> p_items = {})
    {
        Value t_value;
        t_value.type = kList;
        t_value.items = std::move(p_items);
        return t_value;
    }
    static Value Dictionary()
    {
        Value t_value;
        t_value.type = kDictionary;
        return t_value;
    }
};

// The same value: of one type with the same contents (numbers bit for bit,
// entries in the same order).
inline bool SameValue(const Value &a, const Value &b)
{
    if (a.type != b.type)
        return false;
    switch (a.type)
    {
    case Value::kBool:
        return a.boolean == b.boolean;
    case Value::kInt:
        return a.integer == b.integer;
    case Value::kDouble:
        return std::memcmp(&a.number, &b.number, sizeof(double)) == 0;
    case Value::kString:
        return a.text == b.text;
    case Value::kList:
        if (a.items.size() != b.items.size())
            return false;
        for (size_t i = 0; i < a.items.size(); i++)
            if (!SameValue(a.items[i], b.items[i]))
                return false;
        return true;
    case Value::kDictionary:
        if (a.entries.size() != b.entries.size())
            return false;
        for (size_t i = 0; i < a.entries.size(); i++)
            if (a.entries[i].first != b.entries[i].first || !SameValue(a.entries[i].second, b.entries[i].second))
                return false;
        return true;
    default:
        return true;
    }
}

struct Message
{
    uint8_t kind = 0;
    std::vector<Value> args;

    // The argument's value when it has that type, else the default.
    bool boolAt(size_t p_index, bool p_default = false) const;
    int32_t intAt(size_t p_index, int32_t p_default = 0) const;
    double doubleAt(size_t p_index, double p_default = 0.0) const;
    std::string stringAt(size_t p_index) const;
    const Value *listAt(size_t p_index) const;
};

// Appends the frame of the message to out. False when it would be larger
// than a frame may be.
bool Encode(const Message &p_message, std::string &r_out);

enum class Decoded
{
    kNeedMore,  // not a whole frame yet
    kMessage,   // one message taken; consumed tells how many bytes
    kMalformed, // the bytes can never make a valid frame
};
Decoded Decode(const uint8_t *p_data, size_t p_size, size_t &r_consumed, Message &r_message);

// One end of the pipe, a connected stream socket. Sends block (reading what
// arrives meanwhile, so two sides sending at once cannot lock each other);
// reads never block unless asked to wait.
class Channel
{
public:
    explicit Channel(int p_descriptor = -1) : m_descriptor(p_descriptor) {}
    ~Channel();
    Channel(const Channel &) = delete;
    Channel &operator=(const Channel &) = delete;

    int descriptor() const { return m_descriptor; }
    bool open() const { return m_descriptor >= 0 && !m_broken; }
    void close();

    bool send(const Message &p_message);
    // Reads what is there without blocking; false once the other end has
    // gone (or the stream went wrong).
    bool pump();
    // Waits up to the time for bytes to arrive (negative: no limit); false on
    // time-out or when the other end has gone.
    bool wait(int p_milliseconds);
    // Takes the next whole message read so far; false when there is none.
    // A malformed stream breaks the channel.
    bool next(Message &r_message);

private:
    bool readSome();

    int m_descriptor;
    bool m_broken = false;
    std::string m_input;
    size_t m_input_start = 0;
};

} // namespace cefchannel
