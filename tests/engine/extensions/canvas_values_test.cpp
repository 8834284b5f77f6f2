// Rectangles, points and colours of the canvas module through their natives:
// made from numbers and lists, read, replaced, interned, compared and
// described, and the list errors that leave the output untouched.
#include "engine/extensions/canvas/canvas-values.h"

#include "tests/engine/extensions/canvas_test_support.h"
#include "tests/engine/objects/stack_fixture.h"

#include "foundation/error.h"
#include "foundation/foreign.h"
#include "foundation/number.h"
#include "foundation/properlist.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

using stacktest::Describe;
using stacktest::Text;

using canvastest::TakeError;

// Makes rectangles, points and colours through the canvas natives and checks them by description,
// by component and by reference. Makers write to an output pointer, and setters replace the
// reference in a slot, so a test retains a value before handing its slot to a setter and keeps
// whatever the slot holds afterwards. Equal values are one reference, which lets tests compare
// pointers to show that nothing changed. Errors are taken where they are provoked, since the base
// fixture accepts none at the end.
class CanvasValues : public canvastest::CanvasTest
{
protected:
    // Takes an origin and a size, whereas the list natives take the left, top, right and bottom
    // edges.
    TQValueRef Rectangle(float x, float y, float width, float height)
    {
        TQValueRef t_value = nullptr;
        EXPECT_TRUE(TQCanvasRectangleCreateWithRect({x, y, width, height}, t_value));
        return Keep(t_value);
    }
    // Components go in as they are given, with no limit to the range 0 to 1 applied here.
    TQValueRef Color(float red, float green, float blue, float alpha)
    {
        TQValueRef t_value = nullptr;
        TQCanvasColorMakeRGBA(red, green, blue, alpha, &t_value);
        return Keep(t_value);
    }
};

TEST_F(CanvasValues, RectanglesFromListsAndTheirEdges)
{
    struct Case
    {
        std::vector<double> ltrb;
        const char *description;
        float width, height;
    };
    // Edges are stored as given and never swapped. In the second row the right edge lies left of
    // the left one, so the width is 5 - 10 = -5, and equal top and bottom edges give a height of
    // 0.
    const Case kCases[] = {
        {{0, 0, 10, 10}, "<rectangle (0, 0) - (10, 10)>", 10, 10},
        {{10, 20, 5, 20}, "<rectangle (10, 20) - (5, 20)>", -5, 0},
        {{1.5, -2, 3, 4}, "<rectangle (1.5, -2) - (3, 4)>", 1.5, 6},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.description);
        TQValueRef t_rectangle = nullptr;
        TQCanvasRectangleMakeWithList(List(t_case.ltrb), &t_rectangle);
        ASSERT_NE(Keep(t_rectangle), nullptr) << TakeError();
        EXPECT_EQ(Describe(t_rectangle), t_case.description);
        float t_value = 0;
        TQCanvasRectangleGetLeft(t_rectangle, &t_value);
        // The list holds doubles but the getter gives a float, so the expected number is narrowed
        // first and can then be compared exactly.
        EXPECT_EQ(t_value, float(t_case.ltrb[0]));
        TQCanvasRectangleGetTop(t_rectangle, &t_value);
        EXPECT_EQ(t_value, float(t_case.ltrb[1]));
        TQCanvasRectangleGetRight(t_rectangle, &t_value);
        EXPECT_EQ(t_value, float(t_case.ltrb[2]));
        TQCanvasRectangleGetBottom(t_rectangle, &t_value);
        EXPECT_EQ(t_value, float(t_case.ltrb[3]));
        TQCanvasRectangleGetWidth(t_rectangle, &t_value);
        EXPECT_EQ(t_value, t_case.width);
        TQCanvasRectangleGetHeight(t_rectangle, &t_value);
        EXPECT_EQ(t_value, t_case.height);
    }
}

TEST_F(CanvasValues, RectangleSettersMoveOrResize)
{
    struct Case
    {
        void (*setter)(float, TQValueRef *);
        float number;
        const char *after;
    };
    // Setting an edge moves the whole rectangle and keeps its size: right at 50 with width 10 puts
    // left at 40. Setting the width or height keeps the left and top edges and moves the opposite
    // one, and a negative size is accepted.
    const Case kCases[] = {
        {TQCanvasRectangleSetLeft, 5, "<rectangle (5, 0) - (15, 10)>"},
        {TQCanvasRectangleSetTop, 5, "<rectangle (0, 5) - (10, 15)>"},
        {TQCanvasRectangleSetRight, 50, "<rectangle (40, 0) - (50, 10)>"},
        {TQCanvasRectangleSetBottom, 50, "<rectangle (0, 40) - (10, 50)>"},
        {TQCanvasRectangleSetWidth, 3, "<rectangle (0, 0) - (3, 10)>"},
        {TQCanvasRectangleSetHeight, -3, "<rectangle (0, 0) - (10, -3)>"},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.after);
        // Each row gets a fresh slot on the same starting rectangle, so the changes do not add up.
        TQValueRef t_slot = TQValueRetain(Rectangle(0, 0, 10, 10));
        t_case.setter(t_case.number, &t_slot);
        EXPECT_EQ(Describe(Keep(t_slot)), t_case.after);
    }
}

TEST_F(CanvasValues, EqualValuesAreOneReferenceAndKindsNeverMatch)
{
    TQValueRef t_first = nullptr, t_second = nullptr, t_point = nullptr;
    TQCanvasRectangleMakeWithLTRB(1, 2, 3, 4, &t_first);
    TQCanvasRectangleMakeWithList(List({1, 2, 3, 4}), &t_second);
    // Both results are kept although they are the same reference, because each call hands out one
    // that has to be released.
    EXPECT_EQ(Keep(t_first), Keep(t_second));
    TQCanvasPointMake(1, 2, &t_point);
    // The point shares its numbers with the rectangle's left and top edges, so only the difference
    // in type keeps the two unequal.
    EXPECT_FALSE(TQValueIsEqualTo(Keep(t_point), t_first));
    EXPECT_EQ(TQValueGetTypeInfo(t_point), TQCanvasPointTypeInfo());
    EXPECT_EQ(TQValueGetTypeInfo(t_first), TQCanvasRectangleTypeInfo());
    EXPECT_EQ(TQValueGetTypeInfo(Color(1, 0, 0, 1)), TQCanvasColorTypeInfo());
    // A setter that changes nothing leaves the same reference in the slot.
    TQValueRef t_slot = TQValueRetain(t_first);
    // The edges 1 and 3 already give a width of 2.
    TQCanvasRectangleSetWidth(2, &t_slot);
    EXPECT_EQ(Keep(t_slot), t_first);
}

TEST_F(CanvasValues, PointsFromNumbersAndLists)
{
    TQValueRef t_point = nullptr;
    TQCanvasPointMakeWithList(List({3, -4.25}), &t_point);
    ASSERT_NE(Keep(t_point), nullptr) << TakeError();
    EXPECT_EQ(Describe(t_point), "(3, -4.25)");
    float t_value = 0;
    TQCanvasPointGetX(t_point, &t_value);
    EXPECT_EQ(t_value, 3);
    TQCanvasPointGetY(t_point, &t_value);
    // -4.25 has an exact float form, so an exact comparison holds here.
    EXPECT_EQ(t_value, -4.25);
    TQValueRef t_slot = TQValueRetain(t_point);
    TQCanvasPointSetX(7, &t_slot);
    EXPECT_EQ(Describe(Keep(t_slot)), "(7, -4.25)");
    // Starts again from the original point, so the x of 7 set above must not appear in the result.
    t_slot = TQValueRetain(t_point);
    TQCanvasPointSetY(1, &t_slot);
    EXPECT_EQ(Describe(Keep(t_slot)), "(3, 1)");
    // The plain struct must carry the same coordinates as the getters above.
    TQGPoint t_raw = TQCanvasPointGetPoint(t_point);
    EXPECT_EQ(t_raw.x, 3);
    EXPECT_EQ(t_raw.y, -4.25);
}

TEST_F(CanvasValues, ColorsKeepComponentsAndDescribeByAlpha)
{
    struct Case
    {
        std::vector<double> list;
        const char *description;
        uint32_t argb;
    };
    // Components are stored unlimited and are limited only when packed: 2 becomes FF and -1
    // becomes 00, while the description still shows 2 and -1. Packing cuts off the fraction, so
    // 0.5 * 255 = 127.5 gives 7F. The description leaves alpha out when it is 1, and also when it
    // is 3.
    const Case kCases[] = {
        {{1, 0, 0}, "<color: 1, 0, 0>", 0xFFFF0000},
        {{0, 1, 0, 0.5}, "<color: 0, 1, 0, 0.5>", 0x7F00FF00},
        {{2, -1, 0.5, 1}, "<color: 2, -1, 0.5>", 0xFFFF007F},
        {{0, 0, 1, 3}, "<color: 0, 0, 1>", 0xFF0000FF},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.description);
        TQValueRef t_color = nullptr;
        TQCanvasColorMakeWithList(List(t_case.list), &t_color);
        ASSERT_NE(Keep(t_color), nullptr) << TakeError();
        EXPECT_EQ(Describe(t_color), t_case.description);
        EXPECT_EQ(TQCanvasColorGetARGB(t_color), t_case.argb);
        float t_value = 0;
        TQCanvasColorGetRed(t_color, &t_value);
        EXPECT_EQ(t_value, float(t_case.list[0]));
        TQCanvasColorGetGreen(t_color, &t_value);
        EXPECT_EQ(t_value, float(t_case.list[1]));
        TQCanvasColorGetBlue(t_color, &t_value);
        EXPECT_EQ(t_value, float(t_case.list[2]));
        TQCanvasColorGetAlpha(t_color, &t_value);
        // A list of three numbers has no alpha, which then counts as fully opaque.
        EXPECT_EQ(t_value, t_case.list.size() == 3 ? 1.0f : float(t_case.list[3]));
    }
}

TEST_F(CanvasValues, ColorSetters)
{
    struct Case
    {
        void (*setter)(float, TQValueRef *);
        float number;
        const char *after;
    };
    // Each row changes one component of (1, 0.5, 0.75, 0.5). Raising alpha to 1 also drops the
    // fourth number from the description.
    const Case kCases[] = {
        {TQCanvasColorSetRed, 0.25f, "<color: 0.25, 0.5, 0.75, 0.5>"},
        {TQCanvasColorSetGreen, 0, "<color: 1, 0, 0.75, 0.5>"},
        {TQCanvasColorSetBlue, 1, "<color: 1, 0.5, 1, 0.5>"},
        {TQCanvasColorSetAlpha, 1, "<color: 1, 0.5, 0.75>"},
    };
    TQValueRef t_color = Color(1, 0.5f, 0.75f, 0.5f);
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.after);
        TQValueRef t_slot = TQValueRetain(t_color);
        t_case.setter(t_case.number, &t_slot);
        EXPECT_EQ(Describe(Keep(t_slot)), t_case.after);
    }
    // The current component: the very same value stays.
    TQValueRef t_slot = TQValueRetain(t_color);
    // Red is already 1, so the setter must not put a different reference into the slot.
    TQCanvasColorSetRed(1, &t_slot);
    EXPECT_EQ(Keep(t_slot), t_color);
}

TEST_F(CanvasValues, MalformedListsThrowAndLeaveTheOutputAlone)
{
    struct Case
    {
        void (*maker)(TQProperListRef, TQValueRef *);
        std::vector<double> list;
        const char *message;
    };
    const char *kRectangle = "Rectangle parameter must be a list of 4 numbers.";
    const char *kPoint = "Point parameter must be a list of 2 numbers.";
    const char *kColor = "Color parameter must be a list of 3 or 4 numbers between 0 and 1.";
    // Each maker gets a list that is too short, one that is too long, except that the rectangle
    // has both lengths beside its type row, and one of valid length with a string in it. The
    // string stands at a different position for each maker, so checking only the first element
    // would not be enough.
    const Case kCases[] = {
        {TQCanvasRectangleMakeWithList, {1, 2, 3}, kRectangle},
        {TQCanvasRectangleMakeWithList, {1, 2, 3, 4, 5}, kRectangle},
        {TQCanvasRectangleMakeWithList, {1, 2, NAN, 4}, kRectangle},
        {TQCanvasPointMakeWithList, {1}, kPoint},
        {TQCanvasPointMakeWithList, {1, 2, 3}, kPoint},
        {TQCanvasPointMakeWithList, {NAN, 2}, kPoint},
        {TQCanvasColorMakeWithList, {1, 0}, kColor},
        {TQCanvasColorMakeWithList, {1, 0, 0, 1, 0}, kColor},
        {TQCanvasColorMakeWithList, {1, NAN, 0}, kColor},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.message);
        TQValueRef t_out = nullptr;
        t_case.maker(List(t_case.list), &t_out);
        // The output started as null and must still be null, so a caller can tell failure from the
        // output alone.
        EXPECT_EQ(t_out, nullptr);
        EXPECT_EQ(TakeError(), t_case.message);
    }
}

TEST_F(CanvasValues, ListElementsMayBeForeignNumbers)
{
    int32_t t_three = 3;
    TQForeignValueRef t_foreign = nullptr;
    // A foreign value wraps a C integer and is not a TQNumber, so the list reader has to convert
    // it before use.
    ASSERT_TRUE(TQForeignValueCreate(kTQSInt32TypeInfo, &t_three, t_foreign)) << TakeError();
    Keep(t_foreign);
    TQNumberRef t_one = nullptr;
    ASSERT_TRUE(TQNumberCreateWithReal(1, t_one));
    Keep(t_one);
    // Built by hand because List makes only real numbers and strings. The mix shows that each
    // element is converted by its own kind.
    const TQValueRef kElements[] = {t_one, t_foreign};
    TQProperListRef t_list = nullptr;
    ASSERT_TRUE(TQProperListCreate(kElements, 2, t_list));
    Keep(t_list);
    TQValueRef t_point = nullptr;
    TQCanvasPointMakeWithList(t_list, &t_point);
    ASSERT_NE(Keep(t_point), nullptr) << TakeError();
    EXPECT_EQ(Describe(t_point), "(1, 3)");
}

TEST_F(CanvasValues, TypesAreMadeAgainAfterFinalising)
{
    TQValueRef t_before = nullptr;
    TQCanvasPointMake(1, 2, &t_before);
    ASSERT_NE(t_before, nullptr) << TakeError();
    // Released at once rather than kept, since a kept value would outlive the type that is
    // finalised on the next line.
    TQValueRelease(t_before);
    TQCanvasGeometryTypesFinalize();
    // Finalising clears the globals that hold the types, for values and for errors alike.
    EXPECT_EQ(kTQCanvasPointTypeInfo, nullptr);
    EXPECT_EQ(kTQCanvasColorListFormatErrorTypeInfo, nullptr);
    TQValueRef t_after = nullptr;
    // There is no call to set the types up again: making a value must do that on demand.
    TQCanvasPointMakeWithList(List({1, 2}), &t_after);
    ASSERT_NE(Keep(t_after), nullptr) << TakeError();
    // Asks through the function rather than the global, and the new value must carry the type made
    // after finalising.
    EXPECT_EQ(TQValueGetTypeInfo(t_after), TQCanvasPointTypeInfo());
    EXPECT_EQ(Describe(t_after), "(1, 2)");
}

}  // namespace
