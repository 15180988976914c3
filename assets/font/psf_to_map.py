#!/usr/bin/env python3
"""Seeds cp437_8x8.txt from 8-pixel-high console fonts (PSF 1 or 2, with a
Unicode table), placing each glyph at its code page 437 position.

Only a starting point: the committed text map is the font's source, edited
by hand afterwards. The build never runs this.

    psf_to_map.py OUT.txt FONT.psf.gz [FONT.psf.gz ...]

Fonts are searched in the order given; codes no font covers are reported
and left blank. The map was first made from Debian's console-setup-linux
fonts Uni2-VGA8, Uni1-VGA8, Lat15-VGA8 and FullGreek-VGA8; the Greek and
mathematical glyphs at E0h-FDh, the arrows at 10h/11h and a few others were
then drawn by hand, so running this again starts the font over.
"""
import gzip
import unicodedata
import struct
import sys

# The pictures of the control codes and of 7Fh, then the usual mapping.
LOW = ("\u0000☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼")


def cp437_char(code):
    if code < 0x20:
        return LOW[code]
    if code == 0x7F:
        return "⌂"
    return bytes([code]).decode("cp437")


# Second choices where a font lacks the exact character.
FALLBACK = {
    "ß": ["β"],
    "β": ["ß"],
    "µ": ["μ"],
    "μ": ["µ"],
    "Ω": ["Ω"],
    "∅": ["φ"],
    "φ": ["ϕ"],
    "ε": ["∈"],
    "⌂": ["△"],
}


# Box drawing is built from each glyph's arms rather than taken from the
# fonts, which draw the double lines as single ones. Strokes: a single
# vertical line is columns 3-4, a double one columns 2-3 and 5-6; a single
# horizontal line is row 4, a double one rows 3 and 5. Arms meet so that
# every glyph joins its neighbours in all four directions.
def box_arms(ch):
    """(up, down, left, right), each 0 none, 1 single, 2 double, or None."""
    try:
        name = unicodedata.name(ch)
    except ValueError:
        return None
    if not name.startswith("BOX DRAWINGS "):
        return None
    words = name[len("BOX DRAWINGS "):].split()
    arms = {"UP": 0, "DOWN": 0, "LEFT": 0, "RIGHT": 0}
    pending = []
    for w in words:
        if w in ("LIGHT", "SINGLE", "DOUBLE"):
            kind = 2 if w == "DOUBLE" else 1
            for d in pending:
                arms[d] = kind
            pending = []
        elif w == "HORIZONTAL":
            pending += ["LEFT", "RIGHT"]
        elif w == "VERTICAL":
            pending += ["UP", "DOWN"]
        elif w in arms:
            pending.append(w)
    for d in pending:  # "LIGHT DOWN AND RIGHT": the weight came first
        arms[d] = 2 if words[0] == "DOUBLE" else 1
    return arms["UP"], arms["DOWN"], arms["LEFT"], arms["RIGHT"]


def box_glyph(up, down, left, right):
    px = [[False] * 8 for _ in range(8)]

    def vline(cols, r0, r1):
        for r in range(r0, r1 + 1):
            for c in cols:
                px[r][c] = True

    def hline(rows, c0, c1):
        for r in rows:
            for c in range(c0, c1 + 1):
                px[r][c] = True

    hk = [k for k in (left, right) if k]
    vk = [k for k in (up, down) if k]
    # Single arms: through a crossing or to the far stroke of a corner,
    # only to the near stroke of a tee.
    if up == 1:
        if not hk:
            end = 4
        elif left and right and not down:
            end = min(3 if k == 2 else 4 for k in hk)
        else:
            end = max(5 if k == 2 else 4 for k in hk)
        vline((3, 4), 0, end)
    if down == 1:
        if not hk:
            start = 4
        elif left and right and not up:
            start = max(5 if k == 2 else 4 for k in hk)
        else:
            start = min(3 if k == 2 else 4 for k in hk)
        vline((3, 4), start, 7)
    if left == 1:
        if not vk:
            end = 4
        elif up and down and not right:
            end = min(2 if k == 2 else 3 for k in vk)
        else:
            end = max(6 if k == 2 else 4 for k in vk)
        hline((4,), 0, end)
    if right == 1:
        if not vk:
            start = 3
        elif up and down and not left:
            start = max(5 if k == 2 else 3 for k in vk)
        else:
            start = min(2 if k == 2 else 3 for k in vk)
        hline((4,), start, 7)
    # Double arms: each of the two strokes stops at the arm beside it, or,
    # with nothing beside it, turns the corner on the far stroke.
    def reach(side, other, near, single, far, through, alone):
        if side == 2:
            return near
        if side == 1:
            return single
        if other == 2:
            return far
        if other == 1:
            return single
        return through if alone else single
    if up == 2:
        vline((2, 3), 0, reach(left, right, 3, 4, 5, 7, down))
        vline((5, 6), 0, reach(right, left, 3, 4, 5, 7, down))
    if down == 2:
        vline((2, 3), reach(left, right, 5, 4, 3, 0, up), 7)
        vline((5, 6), reach(right, left, 5, 4, 3, 0, up), 7)
    if left == 2:
        hline((3,), 0, reach(up, down, 3, 4, 6, 7, right))
        hline((5,), 0, reach(down, up, 3, 4, 6, 7, right))
    if right == 2:
        hline((3,), reach(up, down, 5, 3, 2, 0, left), 7)
        hline((5,), reach(down, up, 5, 3, 2, 0, left), 7)
    return bytes(sum(0x80 >> c for c in range(8) if px[r][c]) for r in range(8))


def read_psf(path):
    data = gzip.open(path).read() if path.endswith(".gz") else open(path, "rb").read()
    glyphs = {}
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        bitmaps = [data[4 + i * height:4 + (i + 1) * height] for i in range(count)]
        pos = 4 + count * height
        if mode & 2:
            for i in range(count):
                seq = False
                while True:
                    (u,) = struct.unpack_from("<H", data, pos)
                    pos += 2
                    if u == 0xFFFF:
                        break
                    if u == 0xFFFE:
                        seq = True
                    if not seq:
                        glyphs.setdefault(chr(u), bitmaps[i])
        return height, glyphs
    magic, _, hdr, flags, count, size, height, width = struct.unpack_from("<8I", data)
    if magic != 0x864AB572:
        raise SystemExit(f"{path}: not a PSF font")
    if width != 8:
        raise SystemExit(f"{path}: glyphs are {width} pixels wide, not 8")
    bitmaps = [data[hdr + i * size:hdr + (i + 1) * size] for i in range(count)]
    pos = hdr + count * size
    if flags & 1:
        for i in range(count):
            chunk = data[pos:data.index(b"\xff", pos)]
            pos += len(chunk) + 1
            single = chunk.split(b"\xfe")[0].decode("utf-8")
            for ch in single:
                glyphs.setdefault(ch, bitmaps[i])
    return height, glyphs


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    fonts = []
    for path in sys.argv[2:]:
        height, glyphs = read_psf(path)
        if height != 8:
            raise SystemExit(f"{path}: glyphs are {height} rows high, not 8")
        fonts.append(glyphs)

    def find(ch):
        for cand in [ch] + FALLBACK.get(ch, []):
            for glyphs in fonts:
                if cand in glyphs:
                    return glyphs[cand]
        return None

    out = []
    for code in range(256):
        ch = cp437_char(code)
        arms = box_arms(ch)
        if code in (0x00, 0x20, 0xFF):
            rows = bytes(8)
        elif arms:
            rows = box_glyph(*arms)
        else:
            rows = find(ch)
        if rows is None:
            print(f"0x{code:02X} {ch!r}: no glyph", file=sys.stderr)
            rows = bytes(8)
        if code in (0x00, 0xFF):
            label = "blank"
        elif code == 0x20:
            label = "space"
        elif 0x21 <= code <= 0x7E:
            label = ch
        else:
            label = f"{ch} {unicodedata.name(ch).lower()}"
        out.append(f"0x{code:02X} {label}")
        for r in rows:
            out.append("".join("#" if r & (0x80 >> b) else "." for b in range(8)))
    with open(sys.argv[1], "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
