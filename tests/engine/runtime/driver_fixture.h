// A headless UI driver on a hand-driven clock, with every message the
// runtime sends to objects recorded instead of delivered.
#pragma once

#include "engine/boot/engine-life.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/message-parameters.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/ui-driver.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Gives a value as text for comparison. Apart from null, the value must be a name or a string,
// since what is not a name is cast to a string unchecked.
inline std::string NativeText(TQValueRef value)
{
    // A variable without a value reads as the null value.
    if (value == nullptr || TQValueGetTypeCode(value) == kTQValueTypeCodeNull)
        return "<none>";
    // A name wraps its string, so that is taken out first; the calls below work on strings.
    if (TQValueGetTypeCode(value) == kTQValueTypeCodeName)
        value = TQNameGetString(static_cast<TQNameRef>(value));
    TQStringRef t_string = static_cast<TQStringRef>(value);
    uindex_t t_length = TQStringGetLength(t_string);
    // The buffer has the exact length, one byte for each character, and is filled in place.
    std::string t_text(t_length, '\0');
    TQStringGetNativeChars(t_string, TQRange{0, t_length}, reinterpret_cast<char_t *>(t_text.data()));
    return t_text;
}

// Base for tests that need a driver. The seam and clock callbacks are static functions, so they
// find the running test through s_fixture, which allows one live fixture at a time.
class DriverFixture : public ::testing::Test
{
public:
    // One message as an object (or the default card, target "card") got it.
    struct Sent
    {
        std::string target;
        std::string message;
        std::string first;
        std::string second;
        // True when the message came through deliver_timer, false when it came through send.
        bool timer;

        bool operator==(const Sent &other) const = default;
    };

protected:
    void SetUp() override
    {
        s_fixture = this;
        ASSERT_TRUE(TQPredefinedNamesCreate());
        // The clock and the seam are in place before the driver is created, so that it starts out
        // on the test's time and not the system's.
        TQEngineClock t_clock = {ClockNow, ClockWait, nullptr};
        TQEngineSetClock(&t_clock);
        TQEngineObjectSeam t_seam{};  // null entries take the defaults
        t_seam.deliver_timer = RecordTimer;
        t_seam.send = RecordSend;
        t_seam.copy_long_id = CopyLongId;
        t_seam.has_open_stacks = HasOpenStacks;
        TQEngineSetObjectSeam(&t_seam);
        // The settings the program starts with, "idlerate" among them.
        TQEngineInitializeGlobals();
        driver = new TQUIDriver;
        g_ui_driver = driver;
        // Each object is the address of one byte in objects, which gives a handle an identity and
        // nothing more. Code under test must not look inside.
        for (uindex_t i = 0; i < 3; i++)
            handles[i] = TQObjectHandle::create(reinterpret_cast<TQObject *>(&objects[i]));
    }

    void TearDown() override
    {
        // The global goes first, so that it does not point at a deleted driver.
        g_ui_driver = nullptr;
        delete driver;
        // The handles outlive the driver, whose pending messages refer to them.
        for (TQObjectHandle *t_handle : handles)
            t_handle->release();
        TQEngineSetObjectSeam(nullptr);
        TQEngineSetClock(nullptr);
        TQPredefinedNamesRelease();
        TQEngineInitializeGlobals();
        // Cleared last, because the callbacks read it without a check.
        s_fixture = nullptr;
    }

    // Names a handle for the records: A, B or C by its place in handles, "card" for null and "?"
    // for a handle the fixture did not create.
    std::string Tag(TQObjectHandle *handle) const
    {
        for (uindex_t i = 0; i < 3; i++)
            if (handle == handles[i])
                return std::string(1, char('A' + i));
        return handle == nullptr ? "card" : "?";
    }

    static TQParameter *Parameters(const char *first, const char *second = nullptr)
    {
        TQParameter *t_chain = nullptr;
        // Points at the slot the next parameter goes into: first the head of the chain, then the
        // next field of the parameter just made.
        TQParameter **t_link = &t_chain;
        for (const char *t_text : {first, second})
        {
            // The first null ends the chain, so a null first text gives an empty chain even when a
            // second is passed.
            if (t_text == nullptr)
                break;
            TQStringRef t_string = TQSTR(t_text);
            EXPECT_TRUE(TQParameterCreate(t_string, *t_link));
            t_link = &(*t_link)->next;
        }
        return t_chain;
    }

    // The names in the order in which the driver lists its pending messages.
    std::vector<std::string> PendingNames() const
    {
        std::vector<std::string> t_names;
        for (uindex_t i = 0; i < driver->getPendingMessageCount(); i++)
            t_names.push_back(NativeText(driver->getPendingMessage(i).message));
        return t_names;
    }

    TQUIDriver *driver = nullptr;
    char objects[3] = {0, 0, 0};
    TQObjectHandle *handles[3] = {nullptr, nullptr, nullptr};

    // The time the driver sees. It moves when ClockWait is called or when a test changes it.
    double now = 1000.0;
    // Every sleep asked of the system's wait.
    std::vector<double> sleeps;
    // What the system's wait answers.
    bool input_arrives = false;
    std::vector<Sent> sent;
    bool open_stacks = false;

private:
    static Sent Record(TQObjectHandle *target, TQNameRef message, TQParameter *parameters, bool timer)
    {
        Sent t_sent;
        t_sent.target = s_fixture->Tag(target);
        t_sent.message = NativeText(message);
        t_sent.first = parameters != nullptr ? NativeText(parameters->value) : "";
        t_sent.second = parameters != nullptr && parameters->next != nullptr ? NativeText(parameters->next->value) : "";
        t_sent.timer = timer;
        return t_sent;
    }

    static double ClockNow(void *) { return s_fixture->now; }
    // Advances the clock by the time asked for and returns at once: a wait of 3 seconds from 1000
    // leaves 1003.
    static bool ClockWait(void *, double seconds)
    {
        s_fixture->sleeps.push_back(seconds);
        s_fixture->now += seconds;
        return s_fixture->input_arrives;
    }
    static TQMessageStatus RecordTimer(TQObjectHandle *target, TQNameRef message, TQParameter *parameters)
    {
        s_fixture->sent.push_back(Record(target, message, parameters, true));
        return kTQMessageStatusHandled;
    }
    static TQMessageStatus RecordSend(TQObjectHandle *target, TQNameRef message, TQParameter *parameters)
    {
        s_fixture->sent.push_back(Record(target, message, parameters, false));
        return kTQMessageStatusHandled;
    }
    static bool CopyLongId(TQObjectHandle *target, TQStringRef &r_long_id)
    {
        // For handles[0] this gives button "A", the form the error list tests expect.
        std::string t_id = "button \"" + s_fixture->Tag(target) + "\"";
        return TQStringCreateWithCString(t_id.c_str(), r_long_id);
    }
    static bool HasOpenStacks() { return s_fixture->open_stacks; }

    static inline DriverFixture *s_fixture = nullptr;
};
