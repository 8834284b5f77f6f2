// The binding strings of foreign handlers taken apart: the C, Objective-C and
// Java forms, and the texts of their refusals.

#include "script-vm/foreign-binding.h"

#include "tests/script-vm/vm-test-support.h"

namespace
{

// Feeds binding strings to TQScriptParseForeignBinding and compares the parts it fills in, or the
// message it leaves when it refuses. Each Parsed row pairs a text with the expected parts, where
// an empty string or a zero stands for a part the text does not give. The rows show the general
// shape: a language before the colon, a library or class before '>', then the function, a calling
// convention or call kind after '!' and a thread after '?'.
struct Parsed
{
    const char *text;
    uint32_t language;
    const char *library;
    const char *function;
    const char *class_name;
    uint32_t thread;
    uint32_t call_kind;
};

TEST(ForeignBindingTest, TheThreeLanguages)
{
    // The first row reads as follows: no prefix means C, "libfoo" before '>' is the library, "bar"
    // the function, and "?ui" sets the thread to 1. The words after '!' and '?' match in either
    // case, as "?UI" and "!STATIC" show. In the Java rows "get." and "set." select a field access
    // and are not part of the name. An unknown language still parses, with its other parts left
    // empty.
    const Parsed kCases[] = {
        {"libfoo>bar!cdecl?ui", kTQScriptForeignLanguageC, "libfoo", "bar", "", 1, 0},
        {"bar", kTQScriptForeignLanguageC, "", "bar", "", 0, 0},
        {"c:libm.so.6>pow", kTQScriptForeignLanguageC, "libm.so.6", "pow", "", 0, 0},
        {"c:pow?UI", kTQScriptForeignLanguageC, "", "pow", "", 1, 0},
        {"objc:Foundation>NSString.+stringWithString:", kTQScriptForeignLanguageObjC, "Foundation",
         "stringWithString:", "NSString", 0, 0},
        {"java:java.lang.String>new(Ljava/lang/String;)V", kTQScriptForeignLanguageJava, "", "new",
         "java.lang.String", 0, kTQScriptJavaCallConstructor},
        {"java:java.lang.Integer>get.MAX_VALUE()I!static", kTQScriptForeignLanguageJava, "", "MAX_VALUE",
         "java.lang.Integer", 0, kTQScriptJavaCallGetStaticField},
        {"java:C>set.f(I)V", kTQScriptForeignLanguageJava, "", "f", "C", 0, kTQScriptJavaCallSetField},
        {"java:C>m(I)I!nonvirtual", kTQScriptForeignLanguageJava, "", "m", "C", 0, kTQScriptJavaCallNonVirtual},
        {"java:C>m(I)I!STATIC?ui", kTQScriptForeignLanguageJava, "", "m", "C", 1, kTQScriptJavaCallStatic},
        {"java:C>interface", kTQScriptForeignLanguageJava, "", "interface", "C", 0, kTQScriptJavaCallInterface},
        {"<builtin>", kTQScriptForeignLanguageBuiltin, "", "", "", 0, 0},
        {"cobol:f", kTQScriptForeignLanguageUnknown, "", "", "", 0, 0},
    };
    for (const Parsed &t_case : kCases)
    {
        // A fresh binding for each row keeps parts of the row before from hiding one the parser
        // did not set.
        TQScriptForeignBinding t_binding;
        ASSERT_TRUE(TQScriptParseForeignBinding(t_case.text, t_binding))
            << t_case.text << ": " << vmtest::VmTest::TakeMessage();
        EXPECT_EQ(t_binding.language, t_case.language) << t_case.text;
        EXPECT_EQ(t_binding.library, t_case.library) << t_case.text;
        EXPECT_EQ(t_binding.function, t_case.function) << t_case.text;
        EXPECT_EQ(t_binding.class_name, t_case.class_name) << t_case.text;
        EXPECT_EQ(t_binding.thread_affinity, t_case.thread) << t_case.text;
        EXPECT_EQ(t_binding.call_kind, t_case.call_kind) << t_case.text;
    }

    // The class-method mark and the two signatures have no column in the table, so they are
    // checked apart.
    TQScriptForeignBinding t_binding;
    ASSERT_TRUE(TQScriptParseForeignBinding("objc:Foundation>NSString.+stringWithString:", t_binding));
    EXPECT_TRUE(t_binding.class_method);
    ASSERT_TRUE(TQScriptParseForeignBinding("java:java.lang.String>new(Ljava/lang/String;)V", t_binding));
    // The signature splits after the closing parenthesis: the arguments keep both parentheses and
    // the rest, "V", is the return type.
    EXPECT_EQ(t_binding.argument_signature, "(Ljava/lang/String;)");
    EXPECT_EQ(t_binding.return_signature, "V");
}

TEST(ForeignBindingTest, Refusals)
{
    // An Objective-C sign is not a name: "-" alone, or "+" followed directly by "?ui", leaves the
    // function empty and is refused.
    const std::pair<const char *, const char *> kCases[] = {
        {"c:bar!nosuch", "unknown calling convention"},
        {"libfoo>", "no function specified in binding string"},
        {"c:f?elsewhere", "unknown thread affinity specified in binding string"},
        {"objc:Foundation>NSString.", "no function specified in binding string"},
        {"objc:-", "no function specified in binding string"},
        {"objc:Foundation>NSString.+?ui", "no function specified in binding string"},
        {"java:C>m()V!bogus", "unknown calling convention"},
    };
    for (const auto &t_case : kCases)
    {
        TQScriptForeignBinding t_binding;
        EXPECT_FALSE(TQScriptParseForeignBinding(t_case.first, t_binding)) << t_case.first;
        EXPECT_EQ(vmtest::VmTest::TakeMessage(), t_case.second) << t_case.first;
    }
}

}  // namespace
