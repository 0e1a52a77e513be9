#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/.

The seeds are small hand-made files of each reader's format, in the shapes
the tests use: CP932 and UTF-8, CR LF, LF and CR line ends, counts that lie,
records of the score files. Run it again after changing a seed; the output
is committed.
"""
import pathlib
import struct

root = pathlib.Path(__file__).resolve().parent / "corpus"


def sj(text):
    return text.encode("cp932")


def put(target, name, data):
    folder = root / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


# Settings file.
lines = ["氏名= 山田", "生年月日= 60/01/01", "DataDir= /home/yamada/data",
         "Printer= カラー", "Name= 鈴木                     55/05/05  ",
         "Name= Ann                      95/07/27  "]
put("settings", "cp932-crlf", sj("\r\n".join(lines) + "\r\n"))
put("settings", "utf8-bom-lf", b"\xef\xbb\xbf" + ("\n".join(lines) + "\n").encode())
put("settings", "cr-only", sj("\r".join(lines)))
put("settings", "odd-keys", sj("  氏名=　山田　太郎\r\n datadir= /x\r\nName=Ann\r\n"
                               "DataDir= \r\nName= \r\nPrinter=\r\nName=  two  blanks \t\r\n"
                               "生年月日=\t95/07/27\t\r\n"))
put("settings", "empty", b"")
put("settings", "no-line-end", sj("氏名= X"))

# Correlation data file.
def table_file(rows, cols_line=None, rows_line=None, enc="cp932", eol="\r\n"):
    cols = max(len(r) for r in rows)
    text = (cols_line if cols_line is not None else f" {cols} ") + eol
    text += (rows_line if rows_line is not None else f" {len(rows)} ") + eol
    text += eol.join("\t".join(r) for r in rows) + eol
    if enc == "utf-8-sig":
        return b"\xef\xbb\xbf" + text.encode()
    return text.encode(enc)

title0 = ["  ＼", "         No"] + [str(c) for c in range(1, 11)]
title1 = ["  No", "日付＼ｲﾍﾞﾝﾄ", "数学", "英語"] + [""] * 8
data = [[f"{r:4d}", f"95/07/{r + 10:02d}", str(60 + r), str(70 - r)] + [""] * 8
        for r in range(1, 11)]
put("correlationfile", "input-12x12", table_file([title0, title1] + data))
put("correlationfile", "no-blanks", table_file([title0[:4], title1[:4]] + [d[:4] for d in data[:3]],
                                               cols_line="4", rows_line="5"))
put("correlationfile", "too-many-rows", table_file([title0, title1], rows_line=" 353 "))
put("correlationfile", "fewer-lines", table_file([title0, title1] + data[:2], rows_line=" 9 "))
put("correlationfile", "utf8-lf", table_file([title0, title1] + data[:3], enc="utf-8-sig", eol="\n"))
put("correlationfile", "not-numbers", b"abc\r\n12.5\r\nx\ty\r\n")
put("correlationfile", "empty", b"")

# LoadTableText on its own: columns, rows (16 bits), actions, NUL, text with
# bytes 0-5 for CR, LF, tab, blank, full-width blank, "1".
def table_seed(cols, rows, ops, text):
    return bytes([cols + 2]) + struct.pack("<H", rows + 2) + bytes(ops) + b"\0" + text

cells = "\x02".join(["  ＼", "         No", "1", "2"]).encode() + b"\x00"
cells += "\x02".join(["  No", "日付＼ｲﾍﾞﾝﾄ", "A", ""]).encode() + b"\x00"
cells += "\x02".join(["   1", "95/07/27", "3", "4"]).encode() + b"\x00\x01"
put("tabletext", "small", table_seed(4, 3, [0x11, 0x01, 0x02, 0x03, 0x04, 0x0d, 0x05], cells))
put("tabletext", "input", table_seed(12, 12, [0x07, 0x01, 0x01, 0x0a, 0x0b, 0x04, 0x03], b""))
put("tabletext", "limits", table_seed(13, 353, [0x07, 0xfa, 0xfa, 0xfa], b"x"))
put("tabletext", "tiny", table_seed(1, 1, [0x04, 0x03, 0x02, 0x00], b"a\x02b\x00c"))

# Score files: two bytes with the length of Vorna.Dat, Vorna.Dat, Qesti.Dat.
def full_round(half_count, status, date, first_half):
    r = bytearray(b" " * 218)
    struct.pack_into("<hh", r, 0, half_count, status)
    r[4:14] = date.ljust(10, b" ")[:10]
    struct.pack_into("<i", r, 210, first_half)
    return bytes(r)

def half_round(par, strokes, putts, ob, penalties):
    r = bytearray(b" " * 570)
    for k in range(1, 58):
        r[10 * (k - 1):10 * k] = str(900 + k).encode().ljust(10)
    for offset, value in ((0, par), (20, strokes), (30, putts), (40, ob), (60, penalties)):
        r[offset:offset + 10] = value.ljust(10, b" ")
    return bytes(r)

def score_seed(fulls, halves):
    vorna = b"".join(fulls)
    return struct.pack("<H", len(vorna)) + vorna + b"".join(halves)

halves = [half_round(b"36", b"45", b"18", b"1", b"2"), half_round(b"36", b"41", b"16", b"0", b"1"),
          half_round(b"35", b"44", b"17", b" -1.5", b"+2."), half_round(b"35", b"40", b"15", b"x", b"")]
put("scoreimport", "one-round", score_seed([full_round(2, 0, b"95/07/27", 1)], halves[:2]))
put("scoreimport", "three-rounds", score_seed(
    [full_round(2, 0, b"95/07/27", 1), full_round(2, 1, b"95/08/01", 3),
     full_round(2, 0, sj("９５年８月"), 3), full_round(0, 0, b"95/08/09", 1)], halves))
put("scoreimport", "beyond-end", score_seed([full_round(3, 0, b"95/07/27", 4),
                                             full_round(1, 0, b"95/07/28", -1)], halves[:2]))
put("scoreimport", "part-record", score_seed([full_round(2, 0, b"95/07/27", 1)[:200]], halves[:1]))

# Text decoding and line splitting.
manual = (pathlib.Path(__file__).resolve().parent.parent / "resources" / "Rytmo.Doc").read_bytes()
put("textdecode", "manual-head", manual[:1500])
put("textdecode", "cp932", sj("氏名= 山田 ﾔﾏﾀﾞ ～－＼\r\n二行目\r\n"))
put("textdecode", "utf8", "氏名= 山田\n𠀋 emoji 😀\r\n".encode())
put("textdecode", "utf8-bom-damaged", b"\xef\xbb\xbfabc\xff\xfe\r\rdef")
put("textdecode", "mixed-line-ends", b"a\r\nb\nc\rd\n\re\r\n\r\n")
put("textdecode", "half-width-kana", sj("ﾃｽﾄ ｱｲｳ"))
put("textdecode", "ascii", b"DataDir= C:\\DATA\\ ~\tend")

# Dates: four bytes of a day number, then a text.
for name, text in (("yymmdd", "95/07/27"), ("four-digits", "2026/12/20"), ("dashes", "1995-7-27"),
                   ("dots", "60.1.1"), ("blanks", " 　95/07/27\t"), ("leap", "00/02/29"),
                   ("not-leap", "1900/02/29"), ("month-13", "95/13/01"), ("feb-31", "95/02/31"),
                   ("mixed", "95/07-27"), ("letters", "yy/mm/dd"), ("full-width", "９５/07/27")):
    put("dates", name, struct.pack("<I", 2449926) + text.encode())

# Text functions: n, then a text with bytes 0-7 for blank, tab, full-width
# blank, CR, LF, "a", "b", "あ".
for name, n, text in (("key-value", 2, "氏名= X".encode()), ("tabs", 2, b"a\x01\x01b"),
                      ("last-tab", 2, b"a\x00b\x01"), ("leading", 1, b"\x00\x00\x02a\x00\x00b"),
                      ("empty", 3, b""), ("negative", 0xff, b"a b"), ("crlf", 1, b"a\x03\x04b\x03"),
                      ("mixed", 3, b"\x02\x05\x01\x02\x06\x00\x07\x00\x00\x01x")):
    put("textutils", name, bytes([n]) + text)

# Person line: number, NUL, name, NUL, birth date.
for name, parts in (("plain", ("1", "山田", "60/01/01")), ("long", ("1234", "a" * 30, "1995/07/27 x")),
                    ("straddle", ("2", "ｱ" * 23 + "山", "95/07/27")), ("empty", ("", "", "")),
                    ("blanks", (" 3 ", "Ann Lee", " 95 07 ")), ("emoji", ("9", "😀" * 13, "95/07/2😀"))):
    put("personline", name, "\0".join(parts).encode())
