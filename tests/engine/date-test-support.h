// Zones and date records for the date tests of the runtime and the execution
// layer.
#pragma once

#include "engine/runtime/date-time.h"
#include "tests/support/process_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace tq_test
{

// Puts the process in a zone given in POSIX form, never the machine's, and
// gives the process its own zone back when it ends.
class ZoneScope
{
public:
    explicit ZoneScope(const char *zone)
    {
        const char *t_zone = getenv("TZ");
        m_had_zone = t_zone != nullptr;
        if (m_had_zone)
            m_saved_zone = t_zone;
        Use(zone);
    }

    ~ZoneScope()
    {
        if (m_had_zone)
            testsupport::SetProcessVariable("TZ", m_saved_zone.c_str());
        else
            testsupport::UnsetProcessVariable("TZ");
        tzset();
    }

    ZoneScope(const ZoneScope &) = delete;
    ZoneScope &operator=(const ZoneScope &) = delete;

    static void Use(const char *zone)
    {
        testsupport::SetProcessVariable("TZ", zone);
        tzset();
    }

private:
    bool m_had_zone = false;
    std::string m_saved_zone;
};

inline void ExpectFields(const TQDateTime &record, int32_t year, int32_t month, int32_t day, int32_t hour,
                         int32_t minute, int32_t second, int32_t zone)
{
    EXPECT_EQ(record.year, year);
    EXPECT_EQ(record.month, month);
    EXPECT_EQ(record.day, day);
    EXPECT_EQ(record.hour, hour);
    EXPECT_EQ(record.minute, minute);
    EXPECT_EQ(record.second, second);
    EXPECT_EQ(record.zone, zone);
}

}  // namespace tq_test
