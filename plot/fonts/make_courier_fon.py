#!/usr/bin/env python3
"""Writes a Windows raster font file (.fon: a resource-only NE module holding one FNT 2.0
face per size) from X11 PCF bitmap fonts.

Usage: make_courier_fon.py OUTPUT FONT.pcf.gz...

Each face keeps the X font's cell: its height is the font's ascent + descent rows with the
baseline ascent rows below the top, its width the glyphs' common advance (fixed pitch). The faces are
written in the order given, which should be by height. The output depends only on the input
files, so the same fonts give the same bytes.
"""
import collections
import gzip
import struct
import sys

PCF_PROPERTIES = 1 << 0
PCF_ACCELERATORS = 1 << 1
PCF_METRICS = 1 << 2
PCF_BITMAPS = 1 << 3
PCF_BDF_ENCODINGS = 1 << 5
PCF_BDF_ACCELERATORS = 1 << 8

# The printable ASCII characters: all that the pictures draw. (The Latin-1 capitals with
# accents reach above the cell.)
FIRST_CHAR, LAST_CHAR = 32, 126


class Reader:
    def __init__(self, data, offset):
        self.data = data
        self.pos = offset
        (self.format,) = struct.unpack_from("<I", data, offset)
        self.pos += 4
        self.order = ">" if self.format & 4 else "<"

    def take(self, code):
        value = struct.unpack_from(self.order + code, self.data, self.pos)
        self.pos += struct.calcsize(self.order + code)
        return value if len(value) > 1 else value[0]


def read_pcf(path):
    data = gzip.open(path).read() if path.endswith(".gz") else open(path, "rb").read()
    if data[:4] != b"\x01fcp":
        sys.exit(f"{path}: not a PCF font")
    (count,) = struct.unpack_from("<I", data, 4)
    tables = {}
    for i in range(count):
        kind, _fmt, _size, offset = struct.unpack_from("<IIII", data, 8 + 16 * i)
        tables[kind] = offset
    if PCF_BDF_ACCELERATORS in tables:
        tables[PCF_ACCELERATORS] = tables[PCF_BDF_ACCELERATORS]
    for kind in (PCF_PROPERTIES, PCF_ACCELERATORS, PCF_METRICS, PCF_BITMAPS, PCF_BDF_ENCODINGS):
        if kind not in tables:
            sys.exit(f"{path}: table {kind} missing")

    r = Reader(data, tables[PCF_PROPERTIES])
    nprops = r.take("i")
    raw = [r.take("iBi") for _ in range(nprops)]
    if nprops & 3:
        r.pos += 4 - (nprops & 3)
    string_size = r.take("i")
    strings = data[r.pos : r.pos + string_size]

    def text_at(offset):
        return strings[offset : strings.index(b"\0", offset)].decode("latin-1")

    props = {}
    for name, is_string, value in raw:
        props[text_at(name)] = text_at(value) if is_string else value

    # The font's ascent and descent: its cell above and below the baseline.
    r = Reader(data, tables[PCF_ACCELERATORS])
    r.take("8B")
    props["FONT_ASCENT"], props["FONT_DESCENT"] = r.take("ii")

    r = Reader(data, tables[PCF_METRICS])
    metrics = []
    if r.format & 0x100:  # compressed: five bytes biased by 0x80
        for _ in range(r.take("h")):
            metrics.append(tuple(b - 0x80 for b in r.take("BBBBB")))
    else:
        for _ in range(r.take("i")):
            metrics.append(r.take("hhhhhH")[:5])

    r = Reader(data, tables[PCF_BITMAPS])
    glyph_count = r.take("i")
    offsets = [r.take("i") for _ in range(glyph_count)]
    r.take("iiii")
    bits_start = r.pos
    pad = 1 << (r.format & 3)
    msb_bit = bool(r.format & 8)
    msb_byte = bool(r.format & 4)
    unit = 1 << ((r.format >> 4) & 3)

    def glyph_rows(index):
        left, right, _width, ascent, descent = metrics[index]
        columns = right - left
        stride = ((columns + 7) // 8 + pad - 1) // pad * pad
        start = bits_start + offsets[index]
        rows = []
        for row in range(ascent + descent):
            line = bytearray(data[start + row * stride : start + (row + 1) * stride])
            if msb_byte != msb_bit and unit > 1:
                for k in range(0, len(line), unit):
                    line[k : k + unit] = line[k : k + unit][::-1]
            bits = []
            for x in range(columns):
                byte = line[x >> 3]
                shift = 7 - (x & 7) if msb_bit else x & 7
                bits.append((byte >> shift) & 1)
            rows.append(bits)
        return rows

    r = Reader(data, tables[PCF_BDF_ENCODINGS])
    min_b2, max_b2, min_b1, max_b1, _default = r.take("hhhhh")
    if min_b1 != 0 or max_b1 != 0:
        sys.exit(f"{path}: not a single-byte font")
    encoding = {}
    for code in range(min_b2, max_b2 + 1):
        index = r.take("H")
        if index != 0xFFFF:
            encoding[code] = index

    return props, metrics, encoding, glyph_rows


def make_fnt(path):
    props, metrics, encoding, glyph_rows = read_pcf(path)
    ascent = props["FONT_ASCENT"]
    height = ascent + props["FONT_DESCENT"]
    # The advance of nearly every glyph (a few of the X bitmaps claim one pixel more for ink
    # that lies well inside the cell).
    width = collections.Counter(metrics[i][2] for i in encoding.values()).most_common(1)[0][0]
    columns = (width + 7) // 8
    glyphs = []
    for code in range(FIRST_CHAR, LAST_CHAR + 2):  # the last entry is the break character
        cell = [[0] * width for _ in range(height)]
        index = encoding.get(code if code <= LAST_CHAR else 32)
        cut = False
        if index is not None:
            left, right, _w, g_ascent, g_descent = metrics[index]
            # A few X glyphs (W, A, the grave accent) overhang their cell by a pixel: an FNT
            # cell holds all of a glyph, so ink that is no wider or taller than the cell moves
            # inside, and wider ink (the 10-point W's left serif) is cut at the cell's edge.
            x0 = left - min(0, left) - max(0, right - width) if right - left <= width else left
            y0 = ascent - g_ascent
            y0 -= min(0, y0) + max(0, y0 + g_ascent + g_descent - height)
            for row, bits in enumerate(glyph_rows(index)):
                for col, bit in enumerate(bits):
                    x, y = x0 + col, y0 + row
                    if not bit:
                        continue
                    if 0 <= x < width and 0 <= y < height:
                        cell[y][x] = 1
                    elif 33 <= code <= 126:
                        cut = True
            if cut:
                print(f"{path}: {chr(code)} cut to its cell", file=sys.stderr)
        # FNT bitmaps run in columns of 8 pixels, each column from the top row down.
        out = bytearray()
        for c in range(columns):
            for row in cell:
                byte = 0
                for k in range(8):
                    x = 8 * c + k
                    if x < width and row[x]:
                        byte |= 0x80 >> k
                out.append(byte)
        glyphs.append(out)

    face = b"Courier\0"
    header_size = 118
    table_size = 4 * len(glyphs)
    bits_offset = header_size + table_size + len(face)
    size = bits_offset + sum(len(g) for g in glyphs)
    if size > 0xFFFF:
        sys.exit(f"{path}: face too large for 16-bit glyph offsets")
    copyright_text = props.get("COPYRIGHT", "").encode("latin-1")[:59]
    header = struct.pack(
        "<HI60sHHHHHHHBBBHBHHBHHBBBBHIIIIB",
        0x0200,  # version 2.0
        size,
        copyright_text,
        0,  # raster
        props["POINT_SIZE"] // 10,
        props["RESOLUTION_Y"],
        props["RESOLUTION_X"],
        ascent,
        max(0, height - props["PIXEL_SIZE"]),  # internal leading
        0,  # external leading
        0,  # italic
        0,  # underline
        0,  # strike out
        400,  # weight: regular
        0,  # character set: ANSI
        width,  # fixed pitch: every glyph this wide
        height,
        0x30,  # pitch and family: fixed pitch, modern
        width,
        width,
        FIRST_CHAR,
        LAST_CHAR,
        0,  # default character, relative to the first: the blank
        0,  # break character, relative to the first: the blank
        len(glyphs) * columns,  # bytes in one row of all bitmaps side by side
        0,  # device name: none
        header_size + table_size,  # face name
        0,
        bits_offset,
        0,
    )
    assert len(header) == header_size
    table = bytearray()
    offset = bits_offset
    for g in glyphs:
        table += struct.pack("<HH", width, offset)
        offset += len(g)
    return header + table + face + b"".join(glyphs)


def align(data, shift):
    unit = 1 << shift
    return data + b"\0" * (-len(data) % unit)


def make_fon(fnts, module=b"COURIER", description=b"FONTRES 100,96,96 : Courier"):
    shift = 4
    ne_offset = 0x80
    # The font directory: each face's header up to its face name, then the device and face
    # names.
    fontdir = struct.pack("<H", len(fnts))
    for ordinal, fnt in enumerate(fnts, 1):
        face_name = fnt[struct.unpack_from("<I", fnt, 105)[0] :].split(b"\0")[0]
        fontdir += struct.pack("<H", ordinal) + fnt[:109] + b"\0\0\0\0" + b"\0" + face_name + b"\0"

    # Resource table: shift, FONTDIR type, FONT type, end, names.
    resource_table_size = 2 + (8 + 12) + (8 + 12 * len(fnts)) + 2 + len(b"\x07FONTDIR") + 1
    resident = bytes([len(module)]) + module + b"\0\0" + b"\0"
    imported = b"\0"
    entry = b"\0\0"
    nonresident = bytes([len(description)]) + description + b"\0\0" + b"\0"
    ne_header_size = 0x40
    resource_offset = ne_header_size
    resident_offset = resource_offset + resource_table_size
    module_ref_offset = resident_offset + len(resident)
    imported_offset = module_ref_offset
    entry_offset = imported_offset + len(imported)
    nonresident_at = ne_offset + entry_offset + len(entry)
    first_resource = len(align(b"\0" * (nonresident_at + len(nonresident)), shift))

    resources = [fontdir] + list(fnts)
    placed = []
    at = first_resource
    for res in resources:
        placed.append((at >> shift, len(align(res, shift)) >> shift))
        at += len(align(res, shift))

    table = struct.pack("<H", shift)
    fontdir_name_offset = 2 + (8 + 12) + (8 + 12 * len(fnts)) + 2
    table += struct.pack("<HHI", 0x8007, 1, 0)
    table += struct.pack("<HHHHHH", placed[0][0], placed[0][1], 0x0C50, fontdir_name_offset, 0, 0)
    table += struct.pack("<HHI", 0x8008, len(fnts), 0)
    for k in range(len(fnts)):
        off, length = placed[k + 1]
        table += struct.pack("<HHHHHH", off, length, 0x1C30, 0x8001 + k, 0, 0)
    table += b"\0\0" + b"\x07FONTDIR" + b"\0"
    assert len(table) == resource_table_size

    ne = struct.pack(
        "<2sBBHHIHHHHIIHHHHHHHHIHHHBBHHHH",
        b"NE",
        5,
        10,
        entry_offset,
        len(entry),
        0,  # CRC
        0x8000,  # library module
        0,
        0,
        0,
        0,
        0,
        0,  # no segments
        0,
        len(nonresident),
        ne_header_size,  # segment table (empty)
        resource_offset,
        resident_offset,
        module_ref_offset,
        imported_offset,
        nonresident_at,
        0,
        shift,
        0,
        2,  # Windows
        0,
        0,
        0,
        0,
        0x0300,  # Windows 3.0
    )
    assert len(ne) == ne_header_size

    stub_code = bytes.fromhex("0e1fba0e00b409cd21b8014ccd21") + b"This is a font file.\r\n$"
    total = at
    pages = (total + 511) // 512
    mz = struct.pack("<2sHHHHHHHHHHHHH", b"MZ", total % 512, pages, 0, 4, 0, 0xFFFF, 0, 0xB8, 0,
                     0, 0, 0x40, 0)
    mz = mz + b"\0" * (0x3C - len(mz)) + struct.pack("<I", ne_offset)
    out = bytearray(mz + stub_code)
    out += b"\0" * (ne_offset - len(out))
    out += ne + table + resident + imported + entry
    assert len(out) == nonresident_at
    out += nonresident
    out = bytearray(align(bytes(out), shift))
    assert len(out) == first_resource
    for res in resources:
        out += align(res, shift)
    return bytes(out)


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: make_courier_fon.py OUTPUT FONT.pcf.gz...")
    fnts = [make_fnt(path) for path in sys.argv[2:]]
    with open(sys.argv[1], "wb") as f:
        f.write(make_fon(fnts))


if __name__ == "__main__":
    main()
