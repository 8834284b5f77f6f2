// Transform values of the canvas module through their natives: the basic
// matrices, lists and their errors, composition order, and the
// decomposition into scale, rotation, skew and translation.
#include "engine/extensions/canvas/canvas-transforms.h"

#include "engine/extensions/canvas/canvas-paints.h"
#include "tests/engine/extensions/canvas_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{

using canvastest::TakeError;
using stacktest::Describe;

// Builds transform values through the canvas natives and compares them as six-number matrices
// within a small tolerance. Natives that make or read a value write it to an output pointer, while
// natives that change one take a slot whose reference they may replace. Each value or list the
// tests own goes to the keeper, which releases it when the test ends. The base fixture fails a
// test that ends with an error pending, so a test that provokes an error has to take it before it
// goes on.
class CanvasTransforms : public canvastest::CanvasTest
{
protected:
    // The numbers are in the order a, b, c, d, tx, ty: x becomes a*x + c*y + tx and y becomes b*x
    // + d*y + ty. Equal numbers give back the same reference, yet each call hands out one of its
    // own, so each result is kept separately.
    TQValueRef Matrix(float a, float b, float c, float d, float tx, float ty)
    {
        TQValueRef t_value = nullptr;
        TQCanvasTransformMakeWithMatrixValues(a, b, c, d, tx, ty, &t_value);
        return Keep(t_value);
    }
    // A getter that fails leaves the list null, which Numbers turns into an empty vector. The
    // failure then shows up as a size mismatch in ExpectNear.
    std::vector<double> MatrixOf(TQValueRef transform)
    {
        TQProperListRef t_list = nullptr;
        TQCanvasTransformGetMatrixAsList(transform, &t_list);
        return Numbers(static_cast<TQProperListRef>(Keep(t_list)));
    }
    static void ExpectNear(const std::vector<double> &actual, const std::vector<double> &expected)
    {
        // The sizes must match before the loop, which indexes both vectors by the length of the
        // first. A fatal assertion leaves only this helper, so the calling test carries on.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); i++)
            EXPECT_NEAR(actual[i], expected[i], 1e-5) << "entry " << i;
    }
};

TEST_F(CanvasTransforms, ConstructorsMakeTheBasicMatrices)
{
    struct Case
    {
        const char *name;
        // A std::function rather than a plain pointer, because the rows that build a list capture
        // the fixture.
        std::function<void(TQValueRef *)> make;
        std::vector<double> matrix;
    };
    // A scale list of one number serves both axes, so {2} gives 2 and 2. In a skew the horizontal
    // amount lands in the third entry and the vertical one in the second: (0.5, 0.25) gives {1,
    // 0.25, 0.5, 1, 0, 0}. Angles are in degrees: 90 has cosine 0 and sine 1, hence {0, 1, -1, 0,
    // 0, 0}.
    const Case kCases[] = {
        {"identity", [](TQValueRef *r) { TQCanvasTransformMakeIdentity(r); }, {1, 0, 0, 1, 0, 0}},
        {"scale", [](TQValueRef *r) { TQCanvasTransformMakeScale(2, 3, r); }, {2, 0, 0, 3, 0, 0}},
        {"scale list of one", [this](TQValueRef *r) { TQCanvasTransformMakeScaleWithList(List({2}), r); },
         {2, 0, 0, 2, 0, 0}},
        {"scale list of two", [this](TQValueRef *r) { TQCanvasTransformMakeScaleWithList(List({2, 5}), r); },
         {2, 0, 0, 5, 0, 0}},
        {"skew", [](TQValueRef *r) { TQCanvasTransformMakeSkew(0.5f, 0.25f, r); }, {1, 0.25, 0.5, 1, 0, 0}},
        {"skew list", [this](TQValueRef *r) { TQCanvasTransformMakeSkewWithList(List({0.5, 0.25}), r); },
         {1, 0.25, 0.5, 1, 0, 0}},
        {"rotation", [](TQValueRef *r) { TQCanvasTransformMakeRotation(90, r); }, {0, 1, -1, 0, 0, 0}},
        {"translation", [](TQValueRef *r) { TQCanvasTransformMakeTranslation(4, -6, r); }, {1, 0, 0, 1, 4, -6}},
        {"translation list",
         [this](TQValueRef *r) { TQCanvasTransformMakeTranslationWithList(List({4, -6}), r); },
         {1, 0, 0, 1, 4, -6}},
        {"matrix list",
         [this](TQValueRef *r) { TQCanvasTransformMakeWithMatrixAsList(List({1, 2, 3, 4, 5, 6}), r); },
         {1, 2, 3, 4, 5, 6}},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.name);
        TQValueRef t_transform = nullptr;
        t_case.make(&t_transform);
        // The value is kept inside the assertion, so it has an owner before its type and matrix
        // are checked. TakeError runs only on failure and puts the reason into the message.
        ASSERT_NE(Keep(t_transform), nullptr) << TakeError();
        EXPECT_EQ(TQValueGetTypeInfo(t_transform), TQCanvasTransformTypeInfo());
        ExpectNear(MatrixOf(t_transform), t_case.matrix);
    }
}

TEST_F(CanvasTransforms, EqualMatricesAreOneValueWithADescription)
{
    TQValueRef t_identity = nullptr;
    TQCanvasTransformMakeIdentity(&t_identity);
    // These comparisons are of references, not of contents: they pass only if making an equal
    // matrix gives back the existing value.
    EXPECT_EQ(Keep(t_identity), Matrix(1, 0, 0, 1, 0, 0));
    EXPECT_EQ(Matrix(1, 2, 3, 4, 5, 6), Matrix(1, 2, 3, 4, 5, 6));
    EXPECT_NE(Matrix(1, 2, 3, 4, 5, 6), Matrix(1, 2, 3, 4, 5, 7));
    EXPECT_EQ(Describe(Matrix(2, 0, 0, 0.5f, -3, 4)), "<transform: 2, 0, 0, 0.5, -3, 4>");
}

TEST_F(CanvasTransforms, MalformedListsThrowTheirErrorsAndChangeNothing)
{
    const char *kScale = "Scale parameter must be a list of 1 or 2 numbers.";
    const char *kTranslation = "Translation parameter must be a list of 2 numbers.";
    const char *kSkew = "Skew parameter must be a list of 2 numbers.";
    const char *kMatrix = "transform matrix parameter must be a list of 6 numbers.";
    struct Case
    {
        void (*make)(TQProperListRef, TQValueRef *);
        // Null for the matrix rows, because that setter takes the list first and the slot second
        // and does not fit this pointer type.
        void (*change)(TQValueRef *, TQProperListRef);
        std::vector<double> list;
        const char *message;
    };
    // Rows break either the count or the element type. NAN becomes a string in List, so {1, 2, 3,
    // 4, 5, NAN} has the right length and still has to be refused.
    const Case kCases[] = {
        {TQCanvasTransformMakeScaleWithList, TQCanvasTransformScaleWithList, {2, 3, 4}, kScale},
        {TQCanvasTransformMakeScaleWithList, TQCanvasTransformScaleWithList, {}, kScale},
        {TQCanvasTransformMakeScaleWithList, TQCanvasTransformScaleWithList, {NAN}, kScale},
        {TQCanvasTransformMakeTranslationWithList, TQCanvasTransformTranslateWithList, {1}, kTranslation},
        {TQCanvasTransformMakeTranslationWithList, TQCanvasTransformTranslateWithList, {1, NAN}, kTranslation},
        {TQCanvasTransformMakeSkewWithList, TQCanvasTransformSkewWithList, {1, 2, 3}, kSkew},
        {TQCanvasTransformMakeWithMatrixAsList, nullptr, {1, 2, 3, 4, 5}, kMatrix},
        {TQCanvasTransformMakeWithMatrixAsList, nullptr, {1, 2, 3, 4, 5, NAN}, kMatrix},
    };
    // The translation of 7, 7 sets this value apart from the identity, so a setter that reset the
    // slot would be noticed.
    TQValueRef t_start = Matrix(1, 0, 0, 1, 7, 7);
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.message);
        TQValueRef t_out = nullptr;
        t_case.make(List(t_case.list), &t_out);
        EXPECT_EQ(t_out, nullptr);
        // Taking the error also clears it, so the same message after the second call can only come
        // from that call.
        EXPECT_EQ(TakeError(), t_case.message);
        // The slot borrows the reference without retaining it, which fits only because a refused
        // change must leave the slot as it was.
        TQValueRef t_slot = t_start;
        if (t_case.change != nullptr)
            t_case.change(&t_slot, List(t_case.list));
        else
            TQCanvasTransformSetMatrixAsList(List(t_case.list), &t_slot);
        EXPECT_EQ(t_slot, t_start);
        EXPECT_EQ(TakeError(), t_case.message);
    }
}

TEST_F(CanvasTransforms, ConcatAppliesTheSecondFirst)
{
    TQValueRef t_translate = Matrix(1, 0, 0, 1, 10, 0);
    TQValueRef t_scale = Matrix(2, 0, 0, 2, 0, 0);
    // Concat(translate, scale) scales a point first: (1, 0) -> (2, 0) -> (12, 0).
    TQValueRef t_product = nullptr;
    TQCanvasTransformMultiply(t_translate, t_scale, &t_product);
    ExpectNear(MatrixOf(Keep(t_product)), {2, 0, 0, 2, 10, 0});
    // The slot needs a reference of its own, because the call replaces what it holds while the
    // keeper still owns the one in t_translate.
    TQValueRef t_slot = TQValueRetain(t_translate);
    TQCanvasTransformConcat(&t_slot, t_scale);
    // Concat on a slot must agree with Multiply taking the slot's value first. Equal matrices are
    // one value, so comparing references is enough.
    EXPECT_EQ(Keep(t_slot), t_product);

    // Each operation follows the transform's own space: a translation after
    // a scale moves by the scaled distance.
    struct Case
    {
        const char *name;
        std::function<void(TQValueRef *)> apply;
        std::vector<double> matrix;
    };
    // Every row starts from the scale by 2. Translating by (3, 4) therefore gives 2*3 = 6 and 2*4
    // = 8, and a horizontal skew of 1 puts 2*1 = 2 in the third entry.
    const Case kCases[] = {
        {"translate", [](TQValueRef *x) { TQCanvasTransformTranslate(x, 3, 4); }, {2, 0, 0, 2, 6, 8}},
        {"translate list", [this](TQValueRef *x) { TQCanvasTransformTranslateWithList(x, List({3, 4})); },
         {2, 0, 0, 2, 6, 8}},
        {"scale", [](TQValueRef *x) { TQCanvasTransformScale(x, 3, 0.5f); }, {6, 0, 0, 1, 0, 0}},
        {"scale list", [this](TQValueRef *x) { TQCanvasTransformScaleWithList(x, List({3})); },
         {6, 0, 0, 6, 0, 0}},
        {"rotate", [](TQValueRef *x) { TQCanvasTransformRotate(x, 90); }, {0, 2, -2, 0, 0, 0}},
        {"skew", [](TQValueRef *x) { TQCanvasTransformSkew(x, 1, 0); }, {2, 0, 2, 2, 0, 0}},
        {"skew list", [this](TQValueRef *x) { TQCanvasTransformSkewWithList(x, List({0, 1})); },
         {2, 2, 0, 2, 0, 0}},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.name);
        TQValueRef t_transform = TQValueRetain(t_scale);
        t_case.apply(&t_transform);
        ExpectNear(MatrixOf(Keep(t_transform)), t_case.matrix);
    }
}

TEST_F(CanvasTransforms, DecompositionReadsAndRewritesComponents)
{
    TQValueRef t_rotated = nullptr;
    TQCanvasTransformMakeRotation(90, &t_rotated);
    float t_degrees = 0;
    TQCanvasTransformGetRotation(Keep(t_rotated), &t_degrees);
    EXPECT_NEAR(t_degrees, 90, 1e-4);
    TQProperListRef t_list = nullptr;
    // A quarter turn has zeros where a plain scale has its factors, so the scale of 1 by 1 cannot
    // be read straight from those entries.
    TQCanvasTransformGetScaleAsList(t_rotated, &t_list);
    ExpectNear(Numbers(static_cast<TQProperListRef>(Keep(t_list))), {1, 1});

    // Scale 2 by 3, rotated by 30 degrees, moved to (5, 6).
    TQValueRef t_transform = Matrix(2, 0, 0, 3, 0, 0);
    TQValueRef t_slot = TQValueRetain(t_transform);
    TQCanvasTransformSetRotation(30, &t_slot);
    TQCanvasTransformSetTranslationAsList(List({5, 6}), &t_slot);
    // Kept only after the last setter, since each setter may put another reference into the slot
    // and the keeper must own the final one.
    Keep(t_slot);
    TQCanvasTransformGetRotation(t_slot, &t_degrees);
    EXPECT_NEAR(t_degrees, 30, 1e-4);
    TQCanvasTransformGetScaleAsList(t_slot, &t_list);
    ExpectNear(Numbers(static_cast<TQProperListRef>(Keep(t_list))), {2, 3});
    TQCanvasTransformGetTranslationAsList(t_slot, &t_list);
    ExpectNear(Numbers(static_cast<TQProperListRef>(Keep(t_list))), {5, 6});
    const double t_cos = std::cos(M_PI / 6), t_sin = std::sin(M_PI / 6);
    // The scaled axes are turned by 30 degrees: (2, 0) becomes about (1.732, 1) and (0, 3) about
    // (-1.5, 2.598). The translation is not turned or scaled.
    ExpectNear(MatrixOf(t_slot), {2 * t_cos, 2 * t_sin, -3 * t_sin, 3 * t_cos, 5, 6});

    // A skew survives as the horizontal skew; scale and skew lists replace.
    TQValueRef t_skewed = TQValueRetain(Matrix(1, 0, 0, 1, 0, 0));
    TQCanvasTransformSetSkewAsList(List({0.5, 0}), &t_skewed);
    TQCanvasTransformSetScaleAsList(List({4}), &t_skewed);
    Keep(t_skewed);
    TQCanvasTransformGetSkewAsList(t_skewed, &t_list);
    ExpectNear(Numbers(static_cast<TQProperListRef>(Keep(t_list))), {0.5, 0});
    // The skew of 0.5 is kept apart from the scale, so the third entry becomes 4 * 0.5 = 2 once
    // the scale is set to 4.
    ExpectNear(MatrixOf(t_skewed), {4, 0, 2, 4, 0, 0});
}

TEST_F(CanvasTransforms, ATransformWithoutScaleCannotBeDecomposed)
{
    const char *kDecompose = "Unable to decompose transform matrix.";
    // The first two entries are both 0, so the x axis collapses to nothing and has neither a
    // length nor a direction to read.
    TQValueRef t_flat = Matrix(0, 0, 0, 1, 3, 4);
    TQProperListRef t_list = nullptr;
    float t_degrees = 0;
    // These getters share one signature and can run in a loop; the rotation getter writes a float
    // and is called by itself below.
    for (auto t_get : {TQCanvasTransformGetScaleAsList, TQCanvasTransformGetSkewAsList,
                       TQCanvasTransformGetTranslationAsList})
    {
        t_get(t_flat, &t_list);
        EXPECT_EQ(t_list, nullptr);
        EXPECT_EQ(TakeError(), kDecompose);
    }
    TQCanvasTransformGetRotation(t_flat, &t_degrees);
    EXPECT_EQ(TakeError(), kDecompose);
    // The setter's own malformed argument is not what it reports.
    TQValueRef t_slot = t_flat;
    // The list is one number short, yet the decomposition error is expected, so the matrix has to
    // be taken apart before the list is judged.
    TQCanvasTransformSetTranslationAsList(List({1}), &t_slot);
    EXPECT_EQ(TakeError(), kDecompose);
    TQCanvasTransformSetRotation(45, &t_slot);
    EXPECT_EQ(TakeError(), kDecompose);
    EXPECT_EQ(t_slot, t_flat);
}

TEST_F(CanvasTransforms, TheInverseOfASingularTransformIsNotRefused)
{
    TQValueRef t_inverse = nullptr;
    TQCanvasTransformGetInverse(Matrix(2, 0, 0, 4, 2, 4), &t_inverse);
    // The scales invert to 1/2 and 1/4, and the translation becomes -2/2 = -1 and -4/4 = -1.
    ExpectNear(MatrixOf(Keep(t_inverse)), {0.5, 0, 0, 0.25, -1, -1});
    // Cleared so that the null check below judges the second call and not the value left by the
    // first.
    t_inverse = nullptr;
    TQCanvasTransformGetInverse(Matrix(0, 0, 0, 0, 1, 1), &t_inverse);
    ASSERT_NE(Keep(t_inverse), nullptr) << TakeError();
    // With a determinant of 0 the call still yields a value, but its numbers are not finite.
    // Callers have to check for that themselves, because no error tells them.
    EXPECT_FALSE(std::isfinite(TQCanvasTransformGetAffineTransform(t_inverse).a));
}

}  // namespace
