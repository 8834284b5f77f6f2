// "<b>x</b>" as an "HTML Format" document: the header's offsets, then the
// document they mark.
#pragma once

inline const char kBoldHTMLDocument[] = "Version:0.9\r\n"
                                        "StartHTML:0000000105\r\n"
                                        "EndHTML:0000000179\r\n"
                                        "StartFragment:0000000138\r\n"
                                        "EndFragment:0000000146\r\n"
                                        "<html><body><!--StartFragment --><b>x</b><!--EndFragment --></body></html>";
