#include <gtest/gtest.h>

#include "platform/windows/logic/win32-font-logic.h"

namespace
{

TEST(Win32FontLogic, NamesTheSystemLacksAreSubstitutedWithoutCase)
{
    const struct
    {
        const char16_t *requested;
        const char16_t *used;
    } kCases[] = {
        {u"Helvetica", u"Arial"},           {u"helvetica", u"Arial"},          {u"TIMES", u"Times New Roman"},
        {u"Courier", u"Courier New"},       {u"fixed", u"MS Sans Serif"},      {u"LucidaBright", u"Lucida Console"},
        {u"New Century Schoolbook", u"Times New Roman"}, {u"Arial", nullptr}, {u"Helvetica Neue", nullptr},
    };
    for (const auto &t_case : kCases)
    {
        const char16_t *t_used = TQWin32FontSubstitute(t_case.requested);
        if (t_case.used == nullptr)
            EXPECT_EQ(t_used, nullptr);
        else
            EXPECT_EQ(std::u16string(t_used != nullptr ? t_used : u""), t_case.used);
    }
}

TEST(Win32FontLogic, SpecialNamesStandForTheInterfaceFonts)
{
    EXPECT_EQ(TQWin32FontSystemFace(u"(Styled Text)"), TQWin32SystemFace::kMessage);
    EXPECT_EQ(TQWin32FontSystemFace(u"(system)"), TQWin32SystemFace::kMessage);
    EXPECT_EQ(TQWin32FontSystemFace(u"(Menu)"), TQWin32SystemFace::kMenu);
    EXPECT_EQ(TQWin32FontSystemFace(u"(Tooltip)"), TQWin32SystemFace::kStatus);
    EXPECT_EQ(TQWin32FontSystemFace(u"(Default)"), TQWin32SystemFace::kNone);
    EXPECT_EQ(TQWin32FontSystemFace(u"Menu"), TQWin32SystemFace::kNone);
}

TEST(Win32FontLogic, TheFaceIsTheNameBeforeItsCommaCutToWhatARequestHolds)
{
    EXPECT_EQ(TQWin32FontFaceOfName(u"Arial,Greek"), u"Arial");
    EXPECT_EQ(TQWin32FontFaceOfName(u"Tahoma"), u"Tahoma");
    EXPECT_EQ(TQWin32FontFaceOfName(u",x"), u"");
    // 31 units fit; 32 and more are cut, never leaving no font.
    std::u16string t_31(31, u'a');
    EXPECT_EQ(TQWin32FontFaceOfName(t_31), t_31);
    EXPECT_EQ(TQWin32FontFaceOfName(t_31 + u"bc,d"), t_31);
    // A pair of surrogates straddling the cut goes whole.
    std::u16string t_pair = std::u16string(30, u'a') + u"\xD83D\xDE00";
    EXPECT_EQ(TQWin32FontFaceOfName(t_pair), std::u16string(30, u'a'));
}

TEST(Win32FontLogic, CellHeightsRoundEachStepAsMulDivDoes)
{
    EXPECT_EQ(TQWin32FontCellHeight(12), 15);
    EXPECT_EQ(TQWin32FontCellHeight(0), 0);
    EXPECT_EQ(TQWin32FontCellHeight(1), 1);
    EXPECT_EQ(TQWin32FontCellHeight(72), 84);
    EXPECT_EQ(TQWin32MulDiv(-3, 1, 2), -2);
    EXPECT_EQ(TQWin32MulDiv(5, 1, 0), -1);
    EXPECT_EQ(TQWin32MulDiv(0x7FFFFFFF, 2, 1), -1);
}

TEST(Win32FontLogic, WeightsAreTheClassInHundredsUpToNine)
{
    EXPECT_EQ(TQWin32FontWeight(0x0005), 500);
    EXPECT_EQ(TQWin32FontWeight(0x0107), 700);
    EXPECT_EQ(TQWin32FontWeight(0x0009), 900);
    EXPECT_EQ(TQWin32FontWeight(0x000A), 0);
    EXPECT_EQ(TQWin32FontWeight(0x000F), 0);
}

TEST(Win32FontLogic, MetricsShareTheInternalLeadingBetweenAscentAndDescent)
{
    TQWin32FontMetrics t_metrics = TQWin32FontMetricsFromText(12, 3, 3, 1, 6);
    EXPECT_EQ(t_metrics.ascent, 14.0f);
    EXPECT_EQ(t_metrics.descent, 4.0f);
    EXPECT_EQ(t_metrics.leading, 1.0f);
    EXPECT_EQ(t_metrics.average_width, 6.0f);
}

TEST(Win32FontLogic, FontLinksNameTheSecondPartOfEachEntry)
{
    const char16_t kValue[] = u"MSGOTHIC.TTC,MS UI Gothic\0gulim.ttc,Gulim,128,96\0NOCOMMA.TTF\0\0SIMSUN.TTC,SimSun\0";
    std::vector<std::u16string> t_faces = TQWin32FontLinkFaces(kValue, sizeof kValue / sizeof kValue[0] - 1);
    // The empty string ends the list: what follows it is not read.
    ASSERT_EQ(t_faces.size(), 2u);
    EXPECT_EQ(t_faces[0], u"MS UI Gothic");
    EXPECT_EQ(t_faces[1], u"Gulim");
    // Data that ends without its NUL stops at its end.
    const char16_t kCut[] = {u'a', u',', u'B'};
    t_faces = TQWin32FontLinkFaces(kCut, 3);
    ASSERT_EQ(t_faces.size(), 1u);
    EXPECT_EQ(t_faces[0], u"B");
}

}  // namespace
