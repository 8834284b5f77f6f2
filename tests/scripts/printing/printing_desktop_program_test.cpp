// The desktop's system printer in the whole program on a private X server:
// a stack opened without -u sets `the printerOutput` to a file and prints
// its card, which becomes a PDF of the card's colour and text.

#include "tests/scripts/printing/pdf-probe-support.h"
#include "tests/support/desktop-run-support.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace
{

using desktop_run::DesktopRun;
using desktop_run::MakeStack;

// The class body is empty: it gives the suite its own name, and `m_folder`, where the stack and
// the PDF go, comes from the base fixture.
class PrintingDesktopProgram : public desktop_run::ProgramTest
{
};

TEST_F(PrintingDesktopProgram, TheSystemPrinterWritesACardToItsOutputFile)
{
    std::string t_pdf = m_folder.path + "/card.pdf";
    // The first script part makes the stack 300 by 200 with a blue background, the second runs
    // when it opens. Codepoints 228 and 223 are ä and ß, so the script source itself stays ASCII.
    std::string t_file = MakeStack(m_folder.path,
                                   "  set the rect of stack \"Quiz\" to 100,100,400,300\n"
                                   "  set the backColor of stack \"Quiz\" to \"0,0,255\"\n",
                                   "on openStack\n"
                                   "  create field \"Note\"\n"
                                   "  set the rect of field \"Note\" to 20,20,280,80\n"
                                   "  set the textFont of field \"Note\" to \"DejaVu Sans\"\n"
                                   "  set the textSize of field \"Note\" to 18\n"
                                   "  put \"Gedruckt \" & numToCodepoint(228) & \"u\" & numToCodepoint(223) & "
                                   "\"erst\" into field \"Note\"\n"
                                   "  set the printerOutput to \"file:" +
                                       t_pdf +
                                       "\"\n"
                                       "  print this card\n"
                                       "  write \"printed [\" & the result & \"] \" & the printerOutput & return "
                                       "to stdout\n"
                                       "end openStack\n");
    DesktopRun t_run(t_file);
    std::optional<std::string> t_line = t_run.awaitLine("printed ");
    // The line has to exist before it is dereferenced below; when it never came, the lines that
    // did arrive are shown instead.
    ASSERT_TRUE(t_line.has_value()) << testing::PrintToString(t_run.lines());
    EXPECT_EQ(*t_line, "[] file:" + t_pdf);
    // The script writes its line after `print this card`, so once that line has been read the file
    // must already be there, without a further wait.
    ASSERT_EQ(access(t_pdf.c_str(), R_OK), 0);
    EXPECT_EQ(pdf_probe::MainColourOfPage(t_pdf, 1), "0,0,255");
    // Text extraction alone would also pass for text that is never painted, so the rendered page
    // must show some ink as well.
    EXPECT_GT(pdf_probe::DarkPixelsOfPage(t_pdf, 1), 20);
    std::string t_text = pdf_probe::TextOf(t_pdf);
    EXPECT_NE(t_text.find("Gedruckt \u00e4u\u00dferst"), std::string::npos) << t_text;
}

}  // namespace
