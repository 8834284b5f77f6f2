// Scripts write numbers with "." under every language of the user's
// environment, decimal-comma ones included.

#include "tests/support/script-run-support.h"

#include <clocale>
#include <cstdlib>

namespace
{

using namespace script_run;

TEST(LocaleScript, NumbersKeepTheirPointUnderADecimalCommaLocale)
{
    locale_t t_locale = newlocale(LC_ALL_MASK, "de_DE.UTF-8", locale_t(0));
    if (t_locale == locale_t(0))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    freelocale(t_locale);
    // This test runs in its own process: the program inherits the setting.
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    Outcome t_outcome = RunScript(StartUp("  put 1.5 + 2.25\n"
                                          "  put 1 / 4\n"
                                          "  put \"2.5\" * 2\n"
                                          "  set the numberFormat to \"0.00\"\n"
                                          "  put 1 / 3\n"
                                          "  quit 0\n"));
    ExpectCleanRun(t_outcome, "3.75\n0.25\n5\n0.33\n");
}

}  // namespace
