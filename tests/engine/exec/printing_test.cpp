// The print operations on stacks built in code: the busy cursor shows while
// the pages are made and goes back to what it was.
#include "engine/exec/printing.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/null-printer.h"
#include "engine/runtime/script-state.h"
#include "engine/script/variable.h"
#include "tests/engine/objects/card-fixture.h"

#include <string>

namespace
{

// A printer whose job device cannot be made: it notes whether the busy
// cursor showed when the job began, and the job ends there, cancelled.
class BusyNotingPrinter : public TQNullPrinter
{
public:
    TQPrinterResult createDevice(const char *, TQPrinterDevice *&r_device) override
    {
        log += g_busy ? "busy;" : "idle;";
        r_device = nullptr;
        return kTQPrinterResultCancel;
    }

    std::string log;
};

class PrintingTest : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        ASSERT_TRUE(TQVariableCreateUnnamed(TQresult));
        card = NewCard(stack, "c1");
        ASSERT_TRUE(stack->setCurrentCard(card, false, false));
        ASSERT_TRUE(stack->openHeadless());
        m_saved_printer = g_printer;
        printer.initialize();
        g_printer = &printer;
        g_busy = false;
    }
    void TearDown() override
    {
        g_printer = m_saved_printer;
        g_busy = false;
        TQresult->destroy();
        TQresult = nullptr;
        CardFixture::TearDown();
    }

    BusyNotingPrinter printer;
    TQCard *card = nullptr;
    TQExecContext ctxt;

private:
    TQPrinter *m_saved_printer = nullptr;
};

TEST_F(PrintingTest, TheBusyCursorShowsWhileCardsPrintAndThenGoesBack)
{
    TQPrintingExecPrintCard(ctxt, nullptr);
    TQPrintingExecPrintSomeCards(ctxt, 1);
    TQPrintingExecPrintAllCards(ctxt, nullptr, false);
    TQPrintingExecPrintBreak(ctxt);
    EXPECT_EQ(printer.log, "busy;busy;busy;busy;");
    EXPECT_FALSE(g_busy);
    // A busy cursor the script showed stays.
    g_busy = true;
    TQPrintingExecPrintCard(ctxt, nullptr);
    EXPECT_TRUE(g_busy);
}

}  // namespace
