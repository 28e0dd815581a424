"""A small writer of Flash movies (uncompressed SWF, AVM1 actions).

Enough for the project's own movies: solid shapes (rectangles, or outlines
of straight and curved edges such as a font's glyphs) placed, moved and
scaled per frame, movie clips, frame labels, and frame actions assembled from a few AVM1 operations
(variables, members, method and function calls, functions, jumps, stop, play,
frame jumps, movie loading). Every value is written little-endian as the
format wants; bit fields go through BitWriter.
"""

import struct

TWIPS = 20


class BitWriter:
    def __init__(self):
        self.bytes = bytearray()
        self.acc = 0
        self.nbits = 0

    def put(self, value, nbits):
        for i in range(nbits - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.nbits += 1
            if self.nbits == 8:
                self.bytes.append(self.acc)
                self.acc = 0
                self.nbits = 0

    def put_signed(self, value, nbits):
        self.put(value & ((1 << nbits) - 1), nbits)

    def align(self):
        if self.nbits:
            self.put(0, 8 - self.nbits)
        return bytes(self.bytes)


def signed_bits(*values):
    """Bits a signed field needs to hold every value."""
    n = 1
    for v in values:
        while not (-(1 << (n - 1)) <= v < (1 << (n - 1))):
            n += 1
    return n


def rect(xmin, xmax, ymin, ymax, nbits=None):
    n = nbits or signed_bits(xmin, xmax, ymin, ymax)
    w = BitWriter()
    w.put(n, 5)
    for v in (xmin, xmax, ymin, ymax):
        w.put_signed(v, n)
    return w.align()


def matrix(tx, ty, scale=None):
    w = BitWriter()
    if scale is None:
        w.put(0, 1)  # no scale
    else:
        fixed = int(round(scale * 65536))
        n = signed_bits(fixed)
        w.put(1, 1)
        w.put(n, 5)
        w.put_signed(fixed, n)
        w.put_signed(fixed, n)
    w.put(0, 1)  # no rotation
    n = signed_bits(tx, ty)
    w.put(n, 5)
    w.put_signed(tx, n)
    w.put_signed(ty, n)
    return w.align()


def tag(code, body=b""):
    if len(body) < 63:
        return struct.pack("<H", (code << 6) | len(body)) + body
    return struct.pack("<HI", (code << 6) | 63, len(body)) + body


def cstring(text):
    return text.encode("utf-8") + b"\0"


# ---- AVM1 actions ---------------------------------------------------------

def _op(code, payload=None):
    if payload is None:
        return bytes([code])
    return bytes([code]) + struct.pack("<H", len(payload)) + payload


def push(*values):
    """Pushes strings, ints, floats, booleans, None (null) and Undefined."""
    out = bytearray()
    for v in values:
        if v is Undefined:
            out += b"\x03"
        elif v is None:
            out += b"\x02"
        elif isinstance(v, bool):
            out += b"\x05" + bytes([1 if v else 0])
        elif isinstance(v, int):
            out += b"\x07" + struct.pack("<i", v)
        elif isinstance(v, float):
            out += b"\x06" + struct.pack("<d", v)[4:] + struct.pack("<d", v)[:4]
        else:
            out += b"\x00" + cstring(v)
    return _op(0x96, bytes(out))


class _Undefined:
    pass


Undefined = _Undefined()

STOP = _op(0x07)
PLAY = _op(0x06)
POP = _op(0x17)
GET_VARIABLE = _op(0x1C)
SET_VARIABLE = _op(0x1D)
GET_MEMBER = _op(0x4E)
SET_MEMBER = _op(0x4F)
CALL_METHOD = _op(0x52)
CALL_FUNCTION = _op(0x3D)
NEW_OBJECT = _op(0x40)
RETURN = _op(0x3E)
DEFINE_LOCAL = _op(0x3C)
ADD2 = _op(0x47)
LESS2 = _op(0x48)
EQUALS2 = _op(0x49)
NOT = _op(0x12)
INCREMENT = _op(0x50)
TO_STRING = _op(0x4B)
NEXT_FRAME = _op(0x04)


def goto_frame(index0):
    return _op(0x81, struct.pack("<H", index0))


def goto_label(label):
    return _op(0x8C, cstring(label))


def get_url2(load_target=False):
    return _op(0x9A, bytes([0x40 if load_target else 0]))


def function(params, body):
    """An anonymous function pushed on the stack (DefineFunction)."""
    payload = cstring("") + struct.pack("<H", len(params))
    for p in params:
        payload += cstring(p)
    payload += struct.pack("<H", len(body))
    return _op(0x9B, payload) + body


def if_true(body):
    """Runs body when the popped value is true."""
    return NOT + _op(0x9D, struct.pack("<h", len(body))) + body


def if_else(then_body, else_body):
    jump_over_else = _op(0x99, struct.pack("<h", len(else_body)))
    then_part = then_body + jump_over_else
    return NOT + _op(0x9D, struct.pack("<h", len(then_part))) + then_part + else_body


def get(path):
    """Pushes a variable's value (a dotted path is resolved by the player)."""
    return push(path) + GET_VARIABLE


def member(obj_code, name):
    return obj_code + push(name) + GET_MEMBER


def call_method(obj_code, name, *arg_codes):
    out = b""
    for a in reversed(arg_codes):
        out += a
    return out + push(len(arg_codes)) + obj_code + push(name) + CALL_METHOD


def call_function(name, *arg_codes):
    out = b""
    for a in reversed(arg_codes):
        out += a
    return out + push(len(arg_codes)) + push(name) + CALL_FUNCTION


def set_var(path, value_code):
    return push(path) + value_code + SET_VARIABLE


def set_member(obj_code, name, value_code):
    return obj_code + push(name) + value_code + SET_MEMBER


# ---- the movie ------------------------------------------------------------

def _edge(b, dx, dy):
    """A straight edge (a general line unless it runs along an axis)."""
    n = max(signed_bits(dx, dy), 2)
    b.put(1, 1)
    b.put(1, 1)
    b.put(n - 2, 4)
    if dx and dy:
        b.put(1, 1)
        b.put_signed(dx, n)
        b.put_signed(dy, n)
    else:
        b.put(0, 1)
        b.put(0 if dx else 1, 1)
        b.put_signed(dx if dx else dy, n)


class Clip:
    """A movie clip of one frame (DefineSprite); its shapes are defined by
    the movie before it, placed here at depths of its own."""

    def __init__(self, movie):
        self.movie = movie
        self.tags = []

    def place(self, sid, depth, x, y, scale=None):
        body = bytes([0x06]) + struct.pack("<HH", depth, sid) + matrix(int(x * TWIPS), int(y * TWIPS), scale)
        self.tags.append(tag(26, body))

    def define(self):
        sid = self.movie.next_id
        self.movie.next_id += 1
        body = struct.pack("<HH", sid, 1) + b"".join(self.tags) + tag(1) + tag(0)
        self.movie.definitions().append(tag(39, body))
        return sid


class Movie:
    """Frames of tags; shapes get ids in order of definition."""

    def __init__(self, width, height, rate, background=(0, 0, 0), version=8, fixed_header=False):
        self.width = width
        self.height = height
        self.rate = rate
        self.background = background
        self.version = version
        # A header whose stage size and rate sit at fixed places, so that a
        # host can rewrite them without re-encoding the movie.
        self.fixed_header = fixed_header
        self.frames = [[]]
        self.next_id = 1

    def rectangle(self, w, h, color):
        """A solid rectangle shape of w x h pixels, its origin top-left."""
        sid = self.next_id
        self.next_id += 1
        W, H = w * TWIPS, h * TWIPS
        body = struct.pack("<H", sid) + rect(0, W, 0, H)
        body += bytes([1, 0x00]) + bytes(color)  # one solid fill style
        body += bytes([0])  # no line styles
        b = BitWriter()
        b.put(1, 4)  # fill bits
        b.put(0, 4)  # line bits
        # style change: move to (0, 0), fill style 1
        b.put(0, 1)
        b.put(0, 1)  # new styles
        b.put(0, 1)  # line style
        b.put(1, 1)  # fill style 1
        b.put(0, 1)  # fill style 0
        b.put(1, 1)  # move to
        b.put(1, 5)
        b.put_signed(0, 1)
        b.put_signed(0, 1)
        b.put(1, 1)
        for dx, dy in ((W, 0), (0, H), (-W, 0), (0, -H)):
            n = signed_bits(dx, dy)
            n = max(n, 2)
            b.put(1, 1)  # edge
            b.put(1, 1)  # straight
            b.put(n - 2, 4)
            b.put(0, 1)  # not a general line
            if dx:
                b.put(0, 1)
                b.put_signed(dx, n)
            else:
                b.put(1, 1)
                b.put_signed(dy, n)
        b.put(0, 6)  # end of shape
        self.frames[-1].append(tag(2, body + b.align()))
        return sid

    def shape(self, contours, color):
        """A filled shape of closed contours, in pixels: each contour a list of
        ("M", x, y), ("L", x, y) and ("Q", cx, cy, x, y) steps. An RGBA colour
        makes a shape with alpha. Every edge fills on one side only, so holes
        (the inside of an "o") come out as the player fills a font's glyphs."""
        sid = self.next_id
        self.next_id += 1
        # Points in whole twips first, so that the edges' deltas add up exactly.
        twips = [[(step[0],) + tuple(int(round(v * TWIPS)) for v in step[1:]) for step in c] for c in contours]
        xs = [v for c in twips for step in c for v in step[1::2]] or [0]
        ys = [v for c in twips for step in c for v in step[2::2]] or [0]
        alpha = len(color) == 4
        body = struct.pack("<H", sid) + rect(min(xs), max(xs), min(ys), max(ys))
        body += bytes([1, 0x00]) + bytes(color)
        body += bytes([0])
        b = BitWriter()
        b.put(1, 4)
        b.put(0, 4)
        first = True
        for contour in twips:
            start = x = y = None
            for step in contour:
                if step[0] == "M":
                    if start is not None and (x, y) != start:
                        _edge(b, start[0] - x, start[1] - y)
                    x, y = step[1], step[2]
                    start = (x, y)
                    n = max(signed_bits(x, y), 1)
                    b.put(0, 1)
                    b.put(0, 1)  # new styles
                    b.put(0, 1)  # line style
                    b.put(0, 1)  # fill style 1
                    b.put(1 if first else 0, 1)  # fill style 0
                    b.put(1, 1)  # move to
                    b.put(n, 5)
                    b.put_signed(x, n)
                    b.put_signed(y, n)
                    if first:
                        b.put(1, 1)
                        first = False
                elif step[0] == "L":
                    if (step[1], step[2]) != (x, y):
                        _edge(b, step[1] - x, step[2] - y)
                    x, y = step[1], step[2]
                else:
                    cx, cy, ax, ay = step[1:]
                    n = max(signed_bits(cx - x, cy - y, ax - cx, ay - cy), 2)
                    b.put(1, 1)
                    b.put(0, 1)  # curved
                    b.put(n - 2, 4)
                    for v in (cx - x, cy - y, ax - cx, ay - cy):
                        b.put_signed(v, n)
                    x, y = ax, ay
            if start is not None and (x, y) != start:
                _edge(b, start[0] - x, start[1] - y)
        b.put(0, 6)
        self.definitions().append(tag(32 if alpha else 2, body + b.align()))
        return sid

    def clip(self):
        """A movie clip of one frame: its shapes are placed through the
        returned clip, which the movie then places like a shape."""
        clip = Clip(self)
        return clip

    def definitions(self):
        return self.frames[-1]

    def place(self, sid, depth, x, y, scale=None):
        body = bytes([0x06]) + struct.pack("<HH", depth, sid) + matrix(int(x * TWIPS), int(y * TWIPS), scale)
        self.frames[-1].append(tag(26, body))

    def move(self, depth, x, y, scale=None):
        body = bytes([0x05]) + struct.pack("<H", depth) + matrix(int(x * TWIPS), int(y * TWIPS), scale)
        self.frames[-1].append(tag(26, body))

    def remove(self, depth):
        self.frames[-1].append(tag(28, struct.pack("<H", depth)))

    def label(self, name):
        self.frames[-1].append(tag(43, cstring(name)))

    def action(self, *codes):
        self.frames[-1].append(tag(12, b"".join(codes) + b"\0"))

    def show_frame(self):
        self.frames[-1].append(tag(1))
        self.frames.append([])

    def frame_count(self):
        return len(self.frames) - 1 if not self.frames[-1] else len(self.frames)

    def bytes(self):
        if self.frames[-1]:
            self.show_frame()
        count = len(self.frames) - 1
        body = b""
        # Local files may reach the network: the host serves every file.
        body += tag(69, struct.pack("<I", 0x01))
        body += tag(9, bytes(self.background))
        for f in self.frames[:-1]:
            body += b"".join(f)
        body += tag(0)
        size = rect(0, self.width * TWIPS, 0, self.height * TWIPS, 31 if self.fixed_header else None)
        rate = struct.pack("<H", int(round(self.rate * 256)))
        head = size + rate + struct.pack("<H", count)
        length = 8 + len(head) + len(body)
        return b"FWS" + bytes([self.version]) + struct.pack("<I", length) + head + body
