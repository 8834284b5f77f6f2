// What the canvas module's value tests share: values kept until the test
// ends, lists of numbers, and the pending error taken as its message.
#pragma once

#include "tests/engine/objects/stack_fixture.h"

#include "foundation/error.h"
#include "foundation/number.h"
#include "foundation/properlist.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace canvastest
{

using stacktest::TakeError;

// Releases what it keeps at the end of the test; no error may be left.
class ValueKeeper
{
public:
    ~ValueKeeper() { ReleaseKept(); }
    // For fixtures that must let their values go before they end the module.
    void ReleaseKept()
    {
        for (TQValueRef t_value : m_values)
            TQValueRelease(t_value);
        m_values.clear();
    }
    TQValueRef Keep(TQValueRef value)
    {
        m_values.push_back(value);
        return value;
    }
    // Elements are numbers, except that NAN stands for the string "x".
    TQProperListRef List(const std::vector<double> &numbers)
    {
        std::vector<TQValueRef> t_elements;
        for (double t_number : numbers)
        {
            if (std::isnan(t_number))
            {
                t_elements.push_back(TQSTR("x"));
                continue;
            }
            TQNumberRef t_value = nullptr;
            EXPECT_TRUE(TQNumberCreateWithReal(t_number, t_value));
            t_elements.push_back(Keep(t_value));
        }
        return ListOf(t_elements);
    }
    TQProperListRef ListOf(const std::vector<TQValueRef> &elements)
    {
        TQProperListRef t_list = nullptr;
        EXPECT_TRUE(TQProperListCreate(elements.data(), uindex_t(elements.size()), t_list));
        return static_cast<TQProperListRef>(Keep(t_list));
    }
    // The numbers of a list of numbers.
    static std::vector<double> Numbers(TQProperListRef list)
    {
        std::vector<double> t_numbers;
        for (uindex_t i = 0; list != nullptr && i < TQProperListGetLength(list); i++)
            t_numbers.push_back(TQNumberFetchAsReal(static_cast<TQNumberRef>(TQProperListFetchElementAtIndex(list, i))));
        return t_numbers;
    }

private:
    std::vector<TQValueRef> m_values;
};

class CanvasTest : public ::testing::Test, public ValueKeeper
{
protected:
    void TearDown() override { EXPECT_FALSE(TQErrorIsPending()) << TakeError(); }
};

}  // namespace canvastest
