// Run as its own process without "libjvm.so" on the library search path.

#include "foundation/java.h"
#include "tests/foundation/test-support.h"

namespace
{

// Catching the error also clears it, so each check sees just the error of the call before it.
std::string TakeErrorName()
{
    TQErrorRef t_error = nullptr;
    if (!TQErrorCatch(t_error))
        return "";
    std::string t_name = tq_test::ToStd(TQNameGetString(TQNamedTypeInfoGetName(TQErrorGetType(t_error))));
    TQValueRelease(t_error);
    return t_name;
}

TEST(JavaAbsent, NoVirtualMachineStartsAndEveryUseIsRefused)
{
    ASSERT_TRUE(TQSInitialize());
    // The second attempt shows that a failed start is not remembered as a success: it fails again
    // with the same error.
    for (int i = 0; i < 2; i++)
    {
        EXPECT_FALSE(TQJavaVMInitialize());
        EXPECT_EQ(TakeErrorName(), "kestrix.java.CouldNotInitialiseJREError") << "attempt " << i;
    }
    // Without a machine the lookup gives a null id plus its own error, different from the one for
    // the failed start.
    EXPECT_EQ(TQJavaGetMethodId(TQNAME("java.lang.String"), TQSTR("length"), TQSTR("()"), TQSTR("I"),
                                kTQJavaCallTypeInstance),
              nullptr);
    EXPECT_EQ(TakeErrorName(), "kestrix.java.JRENotSupported");
    TQValueRef t_object = nullptr;
    EXPECT_FALSE(TQJavaConvertStringRefToJString(TQSTR("x"), t_object));
    EXPECT_EQ(TakeErrorName(), "kestrix.java.JRENotSupported");
}

}  // namespace
