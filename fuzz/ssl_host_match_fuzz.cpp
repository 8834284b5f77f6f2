// Matches outside bytes as a certificate's DNS name against outside bytes as
// a host: the match is caseless, a wildcard stands only for the whole
// left-most label of a name with at least three labels, and a name without
// one matches only itself.
//
// Input: the name, a zero byte, the host.
#include "fuzz/fuzz-support.h"

#include "engine/runtime/ssl.h"

#include <algorithm>
#include <cstring>
#include <string>

using fuzz::Check;

namespace
{

std::string Lower(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

std::string Upper(std::string text)
{
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

size_t Labels(const std::string &text)
{
    return size_t(std::count(text.begin(), text.end(), '.')) + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("ssl_host_match_fuzz", size, 1024))
        return 0;
    const char *t_bytes = reinterpret_cast<const char *>(data);
    const char *t_zero = static_cast<const char *>(memchr(t_bytes, 0, size));
    // Both are C strings: each ends at its first zero byte.
    std::string t_pattern(t_bytes, t_zero != nullptr ? size_t(t_zero - t_bytes) : size);
    std::string t_host;
    if (t_zero != nullptr)
    {
        const char *t_rest = t_zero + 1;
        size_t t_left = size - size_t(t_rest - t_bytes);
        const char *t_end = static_cast<const char *>(memchr(t_rest, 0, t_left));
        t_host.assign(t_rest, t_end != nullptr ? size_t(t_end - t_rest) : t_left);
    }

    bool t_matches = TQSSLHostMatches(t_pattern.c_str(), t_host.c_str());
    Check(TQSSLHostMatches(Upper(t_pattern).c_str(), Lower(t_host).c_str()) == t_matches, "match depends on case");
    if (t_pattern.empty() || t_host.empty())
        Check(!t_matches, "an empty name or host matched");
    else if (t_pattern.find('*') == std::string::npos)
        Check(t_matches == (Lower(t_pattern) == Lower(t_host)), "a plain name did not match exactly itself");
    else if (t_matches && Lower(t_pattern) != Lower(t_host))
    {
        Check(t_pattern.compare(0, 2, "*.") == 0 && t_pattern.find('*', 1) == std::string::npos,
              "a wildcard matched outside the left-most label");
        Check(Labels(t_pattern) >= 3 && Labels(t_pattern) == Labels(t_host), "a wildcard matched a label count");
        size_t t_dot = t_host.find('.');
        Check(t_dot != 0 && t_dot != std::string::npos, "a wildcard matched an empty label");
        Check(Lower(t_host.substr(t_dot)) == Lower(t_pattern.substr(1)), "a wildcard matched another domain");
    }
    // The null pointers of a missing name or host never match.
    Check(!TQSSLHostMatches(nullptr, t_host.c_str()) && !TQSSLHostMatches(t_pattern.c_str(), nullptr),
          "a missing name or host matched");
    return fuzz::Finish();
}
