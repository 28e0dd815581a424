"""Words for the project's Flash movies: glyph outlines read from one of the
project's vector fonts (".mvec", written by the font tool), texts from the
story's string table, and lines of text laid out as shape contours that the
SWF writer fills."""

import struct
import xml.etree.ElementTree as ElementTree

# The font tool draws the em this many pixels tall, in 1/128 pixel units.
EM_PIXELS = 176.0
UNITS = 128.0


class Font:
    """The glyphs of a ".mvec" font: advance and outline per character."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        if data[:4] != b"MVC4":
            raise ValueError("%s is no vector font of the project" % path)
        count = struct.unpack_from("<H", data, 4)[0]
        self.glyphs = {}
        for i in range(count):
            code, _l, _r, _t, _b, advance, offset = struct.unpack_from("<I5hI", data, 12 + 18 * i)
            self.glyphs[code] = (advance, self._outline(data, offset))

    @staticmethod
    def _outline(data, at):
        """The glyph's contours, in font units (y downwards)."""
        contours = []
        while at < len(data):
            op = data[at]
            at += 1
            if op == 8:
                break
            if op == 2:
                at += 1  # the ink's colour: the movie chooses its own
            elif op in (4, 5):
                x, y = struct.unpack_from("<hh", data, at)
                at += 4
                if op == 4:
                    contours.append([("M", x, y)])
                elif contours:
                    contours[-1].append(("L", x, y))
            elif op == 6:
                cx, cy, x, y = struct.unpack_from("<hhhh", data, at)
                at += 8
                if contours:
                    contours[-1].append(("Q", cx, cy, x, y))
            else:
                raise ValueError("unknown step %d in a glyph's outline" % op)
        return contours

    def advance(self, char, size):
        glyph = self.glyphs.get(ord(char)) or self.glyphs.get(ord("?"))
        return glyph[0] / UNITS * size / EM_PIXELS

    def width(self, text, size):
        return sum(self.advance(c, size) for c in text)

    def contours(self, text, size, x, y):
        """The outlines of a line of text whose baseline starts at (x, y)."""
        out = []
        k = size / EM_PIXELS / UNITS
        for char in text:
            advance, outline = self.glyphs.get(ord(char)) or self.glyphs[ord("?")]
            for contour in outline:
                out.append([(step[0],) + tuple(x + v * k if i % 2 == 0 else y + v * k
                                               for i, v in enumerate(step[1:])) for step in contour])
            x += advance * k
        return out

    def wrap(self, text, size, width):
        """The text's lines, broken between words to fit the width; a line
        break in the text starts a new line."""
        lines = []
        for paragraph in text.split("\n"):
            line = ""
            for word in paragraph.split():
                candidate = word if not line else line + " " + word
                if line and self.width(candidate, size) > width:
                    lines.append(line)
                    line = word
                else:
                    line = candidate
            lines.append(line)
        return lines


def strings(path):
    """The string table: label to text."""
    ns = "{urn:schemas-microsoft-com:office:spreadsheet}"
    table = {}
    for row in ElementTree.parse(path).getroot().iter(ns + "Row"):
        cells = [d.text or "" for d in row.iter(ns + "Data")]
        if len(cells) >= 2:
            table[cells[0]] = cells[1]
    return table


def text_block(font, lines, size, x, y, leading, align="left", width=0):
    """The contours of lines of text, the first baseline at y; "center"
    centres each line in the width from x."""
    out = []
    for i, line in enumerate(lines):
        left = x
        if align == "center":
            left = x + (width - font.width(line, size)) / 2
        out += font.contours(line, size, left, y + i * leading)
    return out
