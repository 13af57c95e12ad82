#pragma once
// The program's text services: C-locale formatting and scanning, Windows-1252 <-> UTF-8, and
// comparisons without regard to case.
//
// The program's format strings use a formatting language of their own ("%s<" builds a string from
// sources, "%s>" scans a source into targets, bracketed modifiers set width, padding, precision,
// byte size, terminators...). Each format in use maps to one helper here; callers compose a text by
// concatenating literals with helper results, or scan one with a TextScanner. Every number is
// written and read in the C locale, whatever the process locale.
//
// Formatting (format.h):
//   "%i" "%d" "%d[b4]" "%i[b4]" "%hd"            fmtInt(v)
//   "%i[b2]"                                     fmtInt16(v)              two-byte signed value
//   "%i[w2p0]" "%i[w3p0]" "%i[w4p0]" "%i[w*p0]"  fmtIntZeroPad(v, w)      "%i[w2p0]" of 7 -> "07"
//   "%i[w2]" "%i[w5]" "%i[w12]", printf "%7i"    fmtIntBlankPad(v, w)     "%i[w5]" of 2024 -> " 2024"
//   "%x"                                         fmtHex(v)                lower-case digits
//   "%x[w2p0]" "%x[w8p0]"                        fmtHexZeroPad(v, w)      "%x[w2p0]" of 10 -> "0a"
//   "%x[w4]"                                     fmtHexBlankPad(v, w)     "%x[w4]" of 0x3f -> "  3f"
//   "%f" "%f[p0]" "%f[p1]" "%f[p2]" "%f[p3]"     fmtFixed(v, p)           bare "%f": six decimals
//   printf "%.3f"                                fmtFixed(v, 3)
//   "%f[p0w1]" "%f[p0w2]" "%f[p0w3]"             fmtFixedWidth(v, p, w)   "%f[p0w2]" of 5 -> " 5"
//   "%f[p1w3]" "%f[p1w5]", printf "%7.4f" ...    fmtFixedWidth(v, p, w)
//   "%f[e]"                                      fmtSci(v, 3)             0.001 -> "1.000000e-003"
//   "%f[e2]"                                     fmtSci(v, 2)             0.001 -> "1.000000e-03"
//   "%f[e2w15]"                                  fmtSciWidth(v, 2, 15)
//   "%c" "%c<%i"                                 fmtByte(v)               one byte, v modulo 256
//   "%s[t35]" "%s[t44]" "%s[t46]" "%s[t47]"      fmtUntil(s, '#' ',' '.' '/' '_')  source text up to
//   "%s[t95]"                                                             the terminator character
//   "%s[wN]" "%s[w*]" "%s[i*w*]" (source)        fmtSlice(s, offset, count)
//   "%s[t-w*q]" "%s[t-w*]" "%*c"                 fmtRawBytes(data, count) exactly count bytes, NULs too
//   "%s" (source), "%s<" (target)                the string itself / the result of the composition
//   "%<" "%>" "%%"                               the characters '<', '>' and '%'
//
// Scanning (scan.h), with TextScanner sc(source, offset, width):
//   "%s>" "%s[i*]>" "%s[wN]>" "%s[w*]>"          TextScanner(source, offset, width)
//   "%i" "%d" "%d[b4]"                           sc.readInt()
//   "%d[b1]" "%i[b1]"                            sc.readIntByte()         the low byte of the integer
//   "%x"                                         sc.readHex()
//   "%f" "%f[e]"                                 sc.readDouble()          '.' only; callers that accept
//                                                                         ',' replace it first
//   "%c"                                         sc.readChar()
//   "%s" (target)                                sc.readWord()
//   "%s[t10]" "%s[t44]" (target)                 sc.readUntil('\n' / ',') terminator left in source
//   "%s[dt#]"                                    sc.skipToDigit()
//   "%s[dw1]" "%s[w*d]"                          sc.skip(n)
//   literal characters of the format             sc.literal("...")
//   "%*i[i*b1uz]>%*f"                            TextScanner(src, offset).readUnsignedBytes(n)
//
// Choices where the language leaves room: a number wider than its field is written whole; "%s[dt#]"
// stops at a decimal digit only (a sign before it is discarded with the rest); numeric and "%s"
// targets skip leading blanks; "%s[tN]" targets skip leading spaces and tabs.
#include "platform/text/encoding.h"
#include "platform/text/format.h"
#include "platform/text/nocase.h"
#include "platform/text/scan.h"
