// Looking into a PDF from outside: a page rendered by pdftoppm and its text
// as pdftotext reads it.
#pragma once

#include "tests/support/script-run-support.h"

#include <map>
#include <string>

namespace pdf_probe
{

// Every colour of a page rendered at the resolution, as "r,g,b", with its
// pixel count; empty when the page cannot be rendered.
inline std::map<std::string, int> ColoursOfPage(const std::string &pdf, int page, int dpi)
{
    std::string t_ppm = script_run::CommandOutput("pdftoppm -r " + std::to_string(dpi) + " -f " +
                                                  std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf +
                                                  "'");
    std::map<std::string, int> t_counts;
    // "P6", width, height, maximum, each ended by one white-space byte.
    size_t t_at = 0;
    for (int t_field = 0; t_field < 4 && t_at != std::string::npos; t_field++)
        t_at = t_ppm.find_first_of(" \n", t_at + 1);
    if (t_ppm.compare(0, 2, "P6") != 0 || t_at == std::string::npos)
        return t_counts;
    for (size_t i = t_at + 1; i + 2 < t_ppm.size(); i += 3)
        t_counts[std::to_string(uint8_t(t_ppm[i])) + "," + std::to_string(uint8_t(t_ppm[i + 1])) + "," +
                 std::to_string(uint8_t(t_ppm[i + 2]))] += 1;
    return t_counts;
}

// The most frequent colour of a page other than white; empty when the page
// cannot be rendered.
inline std::string MainColourOfPage(const std::string &pdf, int page)
{
    std::string t_best;
    int t_most = 0;
    for (const auto &t_entry : ColoursOfPage(pdf, page, 18))
        if (t_entry.first != "255,255,255" && t_entry.second > t_most)
            t_best = t_entry.first, t_most = t_entry.second;
    return t_best;
}

// How many pixels of the page at 72 dots an inch are nearly black: ink of
// drawn text.
inline int DarkPixelsOfPage(const std::string &pdf, int page)
{
    int t_dark = 0;
    for (const auto &t_entry : ColoursOfPage(pdf, page, 72))
    {
        int r = 0, g = 0, b = 0;
        if (sscanf(t_entry.first.c_str(), "%d,%d,%d", &r, &g, &b) == 3 && r < 64 && g < 64 && b < 64)
            t_dark += t_entry.second;
    }
    return t_dark;
}

// The document's text as pdftotext extracts it, in UTF-8.
inline std::string TextOf(const std::string &pdf)
{
    return script_run::CommandOutput("pdftotext -enc UTF-8 '" + pdf + "' -");
}

}  // namespace pdf_probe
