// Encrypt and decrypt in whole scripts, checked against the openssl command
// line: the same bytes must come out of both, in both directions.

#include "tests/support/script-run-support.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

using script_run::Outcome;
using script_run::LinesExpression;
using script_run::RunScriptIn;
using script_run::ScratchFolder;
using script_run::StartUp;

// What a shell command prints; empty when it could not run or failed.
std::string Shell(const std::string &command)
{
    // The pipe carries standard output only. What a command writes to standard error goes to the
    // test's own, unless the command redirects it.
    FILE *t_pipe = popen(command.c_str(), "r");
    if (t_pipe == nullptr)
        return "";
    std::string t_out;
    char t_buffer[4096];
    size_t t_read;
    // Appending by length and not as a C string keeps zero bytes, and the loop takes output longer
    // than the 4096-byte buffer.
    while ((t_read = fread(t_buffer, 1, sizeof t_buffer, t_pipe)) > 0)
        t_out.append(t_buffer, t_read);
    // A non-zero exit throws away whatever was printed. Callers build on that: a command that
    // prints nothing gets "&& echo ok" added, and an empty answer then means failure.
    return pclose(t_pipe) == 0 ? t_out : "";
}

// Lower-case hex of a file's bytes, all on one line.
std::string HexOf(const std::string &file)
{
    // `-v` stops `od` from shortening repeated lines to an asterisk, and `tr` joins the rest, so
    // the bytes 0a ff come out as "0aff". The pipeline's status is that of `tr`, so for an
    // unreadable file the answer is simply empty; callers check for that.
    std::string t_hex = Shell("od -An -tx1 -v '" + file + "' | tr -d ' \\n'");
    return t_hex;
}

// Used for the PEM files, whose text is then handed to the script. A file that cannot be opened
// reads as an empty string and not as an error.
std::string ReadFile(const std::string &file)
{
    std::ifstream t_stream(file, std::ios::binary);
    std::stringstream t_text;
    t_text << t_stream.rdbuf();
    return t_text.str();
}

// Replaces what the file held and adds no newline, so `openssl` sees exactly the bytes the script
// has in its variable. The stream closes on return, which writes everything out before the next
// command reads the file.
void WriteFile(const std::string &file, const std::string &bytes)
{
    std::ofstream t_stream(file, std::ios::binary);
    t_stream << bytes;
}

// The engine runs in the same scratch folder in which `openssl` leaves its files, and hex text in
// the script carries binary data between the two.
class CryptoScripts : public ::testing::Test
{
protected:
    // A failed assertion here keeps the test body from running, so the tests can rely on the
    // folder and on the command line tool.
    void SetUp() override
    {
        ASSERT_FALSE(folder.path.empty());
        ASSERT_FALSE(Shell("openssl version").empty()) << "the openssl command line is needed";
    }

    std::string Path(const char *name) { return folder.path + "/" + name; }

    // Adds the closing `quit 0`, so the body has to end with a newline. The checks do not stop the
    // test: the outcome is returned even after a timeout or a bad status, and the caller's
    // comparisons still run.
    Outcome Run(const std::string &body)
    {
        Outcome t_outcome = RunScriptIn(folder.path, StartUp(body + "  quit 0\n"));
        EXPECT_FALSE(t_outcome.timed_out) << t_outcome.error;
        EXPECT_EQ(t_outcome.status, 0) << t_outcome.error;
        return t_outcome;
    }

    ScratchFolder folder;
};

// The key and the vector are 32 hex digits, 16 bytes each, as AES-128 in CBC mode needs; the salt
// is 8 bytes. The message is 30 bytes, so padding fills it to 32 and the key-based ciphertext is
// 64 hex digits long.
constexpr const char *kKey = "000102030405060708090a0b0c0d0e0f";
constexpr const char *kIv = "0f0e0d0c0b0a09080706050403020100";
constexpr const char *kSalt = "0123456789abcdef";
constexpr const char *kMessage = "Attack at dawn, bring 12 eggs.";

TEST_F(CryptoScripts, CiphersMatchOpenssl)
{
    WriteFile(Path("plain"), kMessage);
    std::string t_with_key = std::string("openssl enc -aes-128-cbc -K ") + kKey + " -iv " + kIv;
    // The password way derives key and vector by digest, and the script names none, so `-md md5`
    // has to be spelled out for `openssl` to arrive at the same key.
    std::string t_with_password = std::string("openssl enc -aes-256-cbc -md md5 -S ") + kSalt + " -pass pass:hunter2";
    // The return value is not needed because the output goes to a file. A failure shows up as
    // empty hex, which is asserted below before the script is built.
    Shell(t_with_key + " -in " + Path("plain") + " -out " + Path("by-key"));
    Shell(t_with_password + " -in " + Path("plain") + " -out " + Path("by-password") + " 2>/dev/null");
    std::string t_by_key = HexOf(Path("by-key"));
    std::string t_by_password = HexOf(Path("by-password"));
    ASSERT_FALSE(t_by_key.empty());
    ASSERT_FALSE(t_by_password.empty());
    // Given a salt, openssl writes no header; ours always carries one.
    std::string t_header = std::string("53616c7465645f5f") + kSalt;

    // Both encryptions come first, each turned into hex through `h`; `n` only takes the count that
    // `binaryDecode` returns. Of the three decryptions, the second gets bare ciphertext with the
    // salt given, and the third gets the header in front and no salt, so the salt must be taken
    // from the data. The last `put x` shows that encrypting leaves its source alone.
    Outcome t_outcome = Run(
        std::string("  put \"") + kMessage + "\" into x\n" +
        "  put binaryEncode(\"H*\", \"" + kKey + "\") into k\n" +
        "  put binaryEncode(\"H*\", \"" + kIv + "\") into v\n" +
        "  put binaryEncode(\"H*\", \"" + kSalt + "\") into s\n" +
        "  encrypt x using \"aes-128-cbc\" with key k and iv v\n"
        "  put binaryDecode(\"H*\", it, h) into n\n  put h\n"
        "  encrypt x using \"aes-256-cbc\" with password \"hunter2\" and salt s\n"
        "  put binaryDecode(\"H*\", it, h) into n\n  put h\n" +
        "  decrypt binaryEncode(\"H*\", \"" + t_by_key + "\") using \"aes-128-cbc\" with key k and iv v\n" +
        "  put it\n" +
        "  decrypt binaryEncode(\"H*\", \"" + t_by_password + "\") using \"aes-256-cbc\" with password \"hunter2\" and salt s\n" +
        "  put it\n" +
        "  decrypt binaryEncode(\"H*\", \"" + t_header + t_by_password + "\") using \"aes-256-cbc\" with password \"hunter2\"\n" +
        "  put it\n" + "  put x\n");
    // Six lines: two of hex, the second with the header in front, then the three decrypted texts
    // and the untouched source.
    EXPECT_EQ(t_outcome.out, t_by_key + "\n" + t_header + t_by_password + "\n" + kMessage + "\n" + kMessage + "\n" +
                                 kMessage + "\n" + kMessage + "\n");
}

TEST_F(CryptoScripts, RsaMatchesOpensslBothWays)
{
    // The key goes to a file and the error output is dropped, so "ok" is the only sign of success.
    // The same pattern repeats for the other keys.
    ASSERT_FALSE(Shell("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024 -out " + Path("key.pem") +
                       " 2>/dev/null && echo ok")
                     .empty());
    ASSERT_FALSE(Shell("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024 -aes-128-cbc -pass pass:open "
                       "-out " + Path("locked.pem") + " 2>/dev/null && echo ok")
                     .empty());
    ASSERT_FALSE(Shell("openssl pkey -in " + Path("key.pem") + " -pubout -out " + Path("pub.pem") + " && echo ok").empty());
    WriteFile(Path("plain"), kMessage);
    // Encrypted for the locked key, by openssl.
    ASSERT_FALSE(Shell("openssl pkey -in " + Path("locked.pem") + " -passin pass:open -pubout -out " +
                       Path("locked-pub.pem") + " && openssl pkeyutl -encrypt -pubin -inkey " +
                       Path("locked-pub.pem") + " -in " + Path("plain") + " -out " + Path("for-locked") +
                       " && echo ok")
                     .empty());
    // What signing the raw bytes gives: the private-key encryption must be
    // byte for byte the same.
    ASSERT_FALSE(Shell("openssl pkeyutl -sign -inkey " + Path("key.pem") + " -in " + Path("plain") + " -out " +
                       Path("signed") + " && echo ok")
                     .empty());
    std::string t_signed = HexOf(Path("signed"));
    std::string t_for_locked = HexOf(Path("for-locked"));

    // `it` carries state from step to step: the private-key result is saved in `signed` because
    // the next command overwrites `it`. The last decryption uses the wrong passphrase, so the `it`
    // printed after it is still the message recovered just before. The first 18 characters of the
    // result are exactly the length of "error: invalid key"; anything after them is not compared.
    Outcome t_outcome = Run(
        std::string("  put \"") + kMessage + "\" into x\n" +
        "  put " + LinesExpression(ReadFile(Path("key.pem"))) + " into private\n" +
        "  put " + LinesExpression(ReadFile(Path("pub.pem"))) + " into public\n" +
        "  put " + LinesExpression(ReadFile(Path("locked.pem"))) + " into locked\n" +
        "  encrypt x using rsa with public key public\n"
        "  put binaryDecode(\"H*\", it, h) into n\n  put h\n"
        "  encrypt x using rsa with private key private\n"
        "  put binaryDecode(\"H*\", it, h) into n\n  put h\n"
        "  put it into signed\n"
        "  decrypt signed using rsa with public key public\n  put it\n"
        "  decrypt binaryEncode(\"H*\", \"" + t_for_locked + "\") using rsa with private key locked and passphrase \"open\"\n" +
        "  put it\n"
        "  decrypt binaryEncode(\"H*\", \"" + t_for_locked + "\") using rsa with private key locked and passphrase \"shut\"\n" +
        "  put it\n  put char 1 to 18 of the result\n");
    // If the script stopped early, the remaining `getline` calls leave their strings empty and the
    // comparisons below fail.
    std::istringstream t_lines(t_outcome.out);
    std::string t_to_public, t_by_private, t_recovered, t_unlocked, t_kept, t_refusal;
    std::getline(t_lines, t_to_public);
    std::getline(t_lines, t_by_private);
    std::getline(t_lines, t_recovered);
    std::getline(t_lines, t_unlocked);
    std::getline(t_lines, t_kept);
    std::getline(t_lines, t_refusal);
    // Private-key encryption can be compared byte for byte because its padding is fixed.
    // Public-key padding is random, so that result differs on each run and can only be checked by
    // decrypting it.
    EXPECT_EQ(t_by_private, t_signed);
    EXPECT_EQ(t_recovered, kMessage);
    EXPECT_EQ(t_unlocked, kMessage);
    // A wrong passphrase leaves "it" as it was and says why in the result.
    EXPECT_EQ(t_kept, kMessage);
    EXPECT_EQ(t_refusal, "error: invalid key");

    // What the script encrypted with the public key, openssl decrypts.
    ASSERT_EQ(t_to_public.size(), 256u) << t_outcome.out << t_outcome.error;
    // Turns the hex back into a binary file: `sed` puts \x before each pair, so "0aff" becomes
    // \x0a\xff, and the inner `printf` writes those bytes. The size check above ensures a full
    // block: 1024 bits are 128 bytes, or 256 digits.
    Shell("printf '" + t_to_public + "' | sed 's/../\\\\x&/g' | xargs -0 printf > " + Path("to-public"));
    std::string t_decrypted =
        Shell("openssl pkeyutl -decrypt -inkey " + Path("key.pem") + " -in " + Path("to-public"));
    EXPECT_EQ(t_decrypted, kMessage);
}

TEST_F(CryptoScripts, FailuresLeaveItAlone)
{
    // `it` must stay "before" through three failing commands, so each one also checks those before
    // it. Only the unknown cipher sets a result. 65536 is the first length that no longer fits 16
    // bits, and 300000 is far past it. The last command, at 128 bit, succeeds, which shows that
    // `it` can still change.
    Outcome t_outcome = Run(
        "  put \"plain\" into x\n"
        "  put \"before\" into it\n"
        "  encrypt x using \"no-such-cipher\" with password \"p\"\n"
        "  put it & \"|\" & the result\n"
        // A key length past 16 bits ends the command without a word, also
        // in a handler that traps nothing.
        "  encrypt x using \"aes-128-cbc\" with password \"p\" at 300000 bit\n"
        "  put it & \"|\" & the result & \"|\" & x\n"
        "  encrypt x using \"aes-128-cbc\" with password \"p\" at 65536 bit\n"
        "  put it & \"|\" & the result\n"
        "  encrypt x using \"aes-128-cbc\" with password \"p\" at 128 bit\n"
        "  put it is not x and it is not \"before\"\n");
    EXPECT_EQ(t_outcome.out, "before|invalid cipher name\nbefore||plain\nbefore|\ntrue\n") << t_outcome.error;
}

// The compatibility settings through the property table: the 16-bit cut and
// the proxy's host and port.
TEST(SettingScripts, StoredAndFixedAnswers)
{
    // Numbers are cut to 16 bits: 70000 - 65536 = 4464, and -1 becomes 65535. The proxy reads back
    // with port 80 both when none is given and for 99999, which is beyond the port range. Several
    // settings accept a value without error but keep a fixed answer, such as "millions" for
    // `bufferMode` after "thousands" was set. Setting the seed to 77 twice must give the same
    // random number.
    Outcome t_outcome = script_run::RunScript(StartUp(
        "  set the userLevel to 70000\n  put the userLevel\n"
        "  set the scriptTextSize to -1\n  put the scriptTextSize\n"
        "  set the ftpProxy to \"proxy.test\"\n  put the ftpProxy\n"
        "  set the ftpProxy to \"proxy.test:99999\"\n  put the ftpProxy\n"
        "  set the bufferMode to \"thousands\"\n  set the userModify to false\n"
        "  put the bufferMode, the colorMap, the userModify, the editMenus\n"
        "  set the outputTextEncoding to \"utf-8\"\n  put the outputTextEncoding\n"
        "  set the errorMode to \"inline\"\n  set the sessionId to \"s\"\n"
        "  put (the errorMode is empty), the outputLineEndings, (the sessionId is empty)\n"
        "  set the randomSeed to 77\n  put random(1000000) into a\n"
        "  set the randomSeed to 77\n  put (random(1000000) = a), the randomSeed\n"
        "  put (textHeightSum(this card) = the formattedHeight of this card), isNumber(\"12abc\"), stackSpace()\n"
        "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    EXPECT_EQ(t_outcome.out, "4464\n65535\nproxy.test:80\nproxy.test:80\nmillions,fixed,true,true\niso-8859-1\ntrue,lf,true\n"
                             "true,77\ntrue,false,1000000\n")
        << t_outcome.error;
}

// Other programs and other script languages: Linux offers neither.
TEST(ProgramScripts, AnswerNotSupported)
{
    // The calls report through the result, so the script goes on to the next one. Only the `send`
    // with an extra argument sits in a `try`, because it raises an error. The last lines cover
    // what does work here: the cipher list has the key length after each name, and
    // `randomBytes(16)` gives 16 characters.
    Outcome t_outcome = script_run::RunScript(StartUp(
        "  reply \"x\" with keyword \"k\"\n  put the result\n"
        "  reply error \"x\"\n  put the result\n"
        "  request appleEvent data\n  put the result\n"
        "  request \"1+1\" from program \"p\"\n  put the result\n"
        "  send \"x\" to program \"p\"\n  put the result\n"
        "  try\n    send \"x\" to program \"p\" with \"1234567\"\n  catch e\n    put item 1 of line 1 of e\n  end try\n"
        "  do \"x\" as \"applescript\"\n  put the result\n"
        "  put the alternateLanguages is empty\n"
        "  put \"aes-128-cbc,128\" is among the lines of the cipherNames\n"
        "  put the number of chars of randomBytes(16)\n"
        "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    // Five refusals through the result come first, then 529 from the `catch`. The unknown script
    // language has a message of its own.
    EXPECT_EQ(t_outcome.out, "not supported\nnot supported\nnot supported\nnot supported\nnot supported\n529\n"
                             "alternate language not found\ntrue\ntrue\n16\n")
        << t_outcome.error;
}

}  // namespace
