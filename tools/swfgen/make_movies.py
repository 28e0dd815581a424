#!/usr/bin/env python3
"""Writes the project's Flash movies.

  make_movies.py wrapper OUT     the player-side wrapper movie
  make_movies.py letter OUT FONT STRINGS   the demo's Flash comic
  make_movies.py outro OUT FONT STRINGS    the demo's outro
  make_movies.py probe OUT       the movie the engine's tests play

The wrapper loads the real movie into level 1 and answers the host's
questions through ExternalInterface: IsPlaying, GetVariable, SetVariable and
CurrentFrame. The letter and the outro write their words as shapes: the
glyph outlines of FONT (a vector font the project's font tool made) and the
texts of the story's string table STRINGS, so that no font of the player's
system is needed. Its header has a fixed layout (stage size and rate at fixed
places), so that the host can give it the real movie's size and rate when it
serves it; a movie loaded into another plays at the first movie's rate.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from text import Font, strings, text_block  # noqa: E402
from swf import (ADD2, EQUALS2, GET_VARIABLE, INCREMENT, LESS2, NEW_OBJECT, NOT, POP, RETURN,  # noqa: E402
                 SET_VARIABLE, STOP, Movie, Undefined, call_method, function, get, if_else, if_true, member, push,
                 set_member, set_var)


def external_interface():
    return member(member(get("flash"), "external"), "ExternalInterface")


def add_callback(name, fn_code):
    return call_method(external_interface(), "addCallback", push(name), push(None), fn_code) + POP


def new_object(cls, *arg_codes):
    out = b""
    for a in reversed(arg_codes):
        out += a
    return out + push(len(arg_codes), cls) + NEW_OBJECT


def wrapper():
    m = Movie(1024, 768, 30, background=(0, 0, 0), fixed_header=True)
    # The host gives qmmovie (the movie's address with the FlashVars as its
    # query) and qmloop ("true" or "false") as the wrapper's own variables.
    on_enter = (
        # qmnow = _level1._currentframe; a frame that did not move counts.
        set_var("_level0.qmnow", get("_level1._currentframe"))
        + get("_level0.qmnow") + get("_level0.qmlast") + EQUALS2
        + if_else(set_var("_level0.qmsame", get("_level0.qmsame") + INCREMENT),
                  set_var("_level0.qmsame", push(0)) + set_var("_level0.qmlast", get("_level0.qmnow")))
        # Without looping the movie holds on its last frame.
        + get("_level0.qmloop") + push("true") + EQUALS2 + NOT
        + if_true(get("_level0.qmnow") + get("_level1._totalframes") + EQUALS2
                  + if_true(call_method(get("_level1"), "stop") + POP))
    )
    is_playing = (
        get("_level0.qmfailed") + if_true(push(False) + RETURN)
        # Still loading: no level 1 yet, or none of its frames shown.
        + get("_level1._currentframe") + push(Undefined) + EQUALS2 + if_true(push(True) + RETURN)
        + get("_level1._currentframe") + push(1) + LESS2 + if_true(push(True) + RETURN)
        # A frame the last enterFrame did not see yet: it moved.
        + get("_level1._currentframe") + get("_level0.qmlast") + EQUALS2 + NOT + if_true(push(True) + RETURN)
        + get("_level0.qmsame") + push(2) + LESS2 + RETURN
    )
    get_variable = push("") + push("_level1.") + get("name") + ADD2 + GET_VARIABLE + ADD2 + RETURN
    set_variable = push("_level1.") + get("name") + ADD2 + get("value") + SET_VARIABLE
    current_frame = get("_level1._currentframe") + RETURN
    listener = b"".join([
        set_var("_level0.qmlistener", new_object("Object")),
        set_member(get("_level0.qmlistener"), "onLoadError",
                   function([], set_var("_level0.qmfailed", push(True)))),
    ])
    m.action(
        STOP,
        set_var("_level0.qmlast", push(-1)),
        set_var("_level0.qmsame", push(0)),
        set_var("_level0.qmfailed", push(False)),
        set_member(get("_level0"), "onEnterFrame", function([], on_enter)),
        add_callback("IsPlaying", function([], is_playing)),
        add_callback("GetVariable", function(["name"], get_variable)),
        add_callback("SetVariable", function(["name", "value"], set_variable)),
        add_callback("CurrentFrame", function([], current_frame)),
        listener,
        set_var("_level0.qmloader", new_object("MovieClipLoader")),
        call_method(get("_level0.qmloader"), "addListener", get("_level0.qmlistener")) + POP,
        # An empty address (the warm-up page) loads nothing.
        get("_level0.qmmovie") + push(Undefined) + EQUALS2 + NOT
        + if_true(call_method(get("_level0.qmloader"), "loadClip", get("_level0.qmmovie"), push(1)) + POP),
    )
    m.show_frame()
    return m


def key_listener(on_key):
    """A Key listener whose onKeyDown runs on_key."""
    return (set_var("qmkeys", new_object("Object"))
            + set_member(get("qmkeys"), "onKeyDown", function([], on_key))
            + call_method(get("Key"), "addListener", get("qmkeys")) + POP)


def probe():
    # Four red frames that loop until "halt" is "yes"; variables for the
    # host's tests; every key press counts.
    m = Movie(640, 480, 24, background=(0, 0, 0))
    red = m.rectangle(640, 480, (220, 20, 20))
    green = m.rectangle(100, 100, (20, 200, 20))
    m.place(red, 1, 0, 0)
    m.action(
        get("score") + push(Undefined) + EQUALS2 + if_true(set_var("score", push(42))),
        set_var("label", push("undefined")),
        # "title" comes from the FlashVars; echoed so a test sees it arrived.
        set_var("echo", get("title")),
        get("keys") + push(Undefined) + EQUALS2 + if_true(
            set_var("keys", push(0))
            + key_listener(set_var("_root.keys", get("_root.keys") + INCREMENT)
                           + set_var("_root.lastkey", call_method(get("Key"), "getCode")))),
    )
    m.show_frame()
    m.place(green, 2, 20, 20)
    m.show_frame()
    m.move(2, 60, 20)
    m.show_frame()
    m.move(2, 100, 20)
    m.action(get("halt") + push("yes") + EQUALS2 + if_true(STOP))
    m.show_frame()
    return m


def polygon(*points):
    """A contour of straight edges through the points."""
    return [("M",) + tuple(points[0])] + [("L",) + tuple(p) for p in points[1:]]


def box(x, y, w, h):
    return polygon((x, y), (x + w, y), (x + w, y + h), (x, y + h))


def ellipse(cx, cy, rx, ry):
    """A contour of eight quadratic arcs around the centre."""
    steps = [("M", cx + rx, cy)]
    k = 1 / math.cos(math.pi / 8)
    for i in range(8):
        mid, end = (i + 0.5) * math.pi / 4, (i + 1) * math.pi / 4
        steps.append(("Q", cx + rx * k * math.cos(mid), cy + ry * k * math.sin(mid),
                      cx + rx * math.cos(end), cy + ry * math.sin(end)))
    return steps


INK = (52, 40, 30)
PAPER = (232, 214, 170)
LAMP = (250, 200, 60)


def lantern(m, clip, depth, x, y):
    """The keeper's lantern standing with its foot's middle at (x, y): a
    ring on its cap, a glass in its frame and the flame inside.
    Takes depths from depth to depth + 6."""
    metal = (58, 46, 32)
    clip.place(m.shape([ellipse(x, y - 214, 22, 22), ellipse(x, y - 214, 14, 14)], metal), depth, 0, 0)
    clip.place(m.shape([polygon((x - 30, y - 192), (x + 30, y - 192), (x + 52, y - 160), (x - 52, y - 160))], metal),
               depth + 1, 0, 0)
    clip.place(m.shape([box(x - 42, y - 160, 84, 130)], LAMP), depth + 2, 0, 0)
    clip.place(m.shape([ellipse(x, y - 88, 14, 30)], (255, 170, 60)), depth + 3, 0, 0)
    clip.place(m.shape([ellipse(x, y - 80, 7, 16)], (255, 244, 200)), depth + 6, 0, 0)
    bars = [box(x - 46, y - 164, 8, 138), box(x + 38, y - 164, 8, 138), box(x - 46, y - 164, 92, 8),
            box(x - 46, y - 34, 92, 8)]
    clip.place(m.shape(bars, metal), depth + 4, 0, 0)
    clip.place(m.shape([polygon((x - 46, y - 26), (x + 46, y - 26), (x + 58, y), (x - 58, y))], metal), depth + 5, 0, 0)


def glow(m, x, y, radius, color, rings=10):
    """Discs of faint light around (x, y), one over the other, so that the
    light is brightest in the middle: one shape per disc, widest first."""
    return [m.shape([ellipse(x, y, radius * (1 - 0.75 * i / rings), radius * (1 - 0.75 * i / rings))], color + (11,))
            for i in range(rings)]


def letter(font, table):
    # The keeper's letter slides onto the desk beside his lantern, whose
    # light swells; the page waits for the reader (a key or a click turns it
    # at once), then slides away and the movie ends. "turned" says how the
    # page went.
    m = Movie(1024, 768, 12, background=(20, 24, 48))
    room = m.clip()
    room.place(m.shape([box(0, 0, 1024, 768)], (24, 20, 26)), 1, 0, 0)
    # The desk's top in perspective, its grain and its front edge.
    room.place(m.shape([polygon((0, 540), (1024, 540), (1024, 700), (0, 700))], (96, 62, 38)), 2, 0, 0)
    room.place(m.shape([box(0, 540 + 28 * i, 1024, 3) for i in range(1, 6)], (78, 48, 30)), 3, 0, 0)
    room.place(m.shape([box(0, 700, 1024, 68)], (70, 44, 30)), 4, 0, 0)
    m.place(room.define(), 1, 0, 0)
    light = glow(m, 170, 540, 330, (255, 190, 90))
    lamp = m.clip()
    lantern(m, lamp, 1, 170, 640)
    m.place(lamp.define(), 15, 0, 0)

    page = m.clip()
    page.place(m.shape([box(6, 8, 600, 640)], (40, 30, 24)), 1, 0, 0)
    page.place(m.shape([box(0, 0, 600, 640)], PAPER), 2, 0, 0)
    words = font.wrap(table["flash_letter_text"], 24, 520)
    top = 120
    page.place(m.shape(font.contours(table["flash_letter_greeting"], 28, 40, 72), INK), 3, 0, 0)
    page.place(m.shape(text_block(font, words, 24, 40, top, 40), INK), 4, 0, 0)
    signature = table["flash_letter_signature"]
    page.place(m.shape(font.contours(signature, 26, 560 - font.width(signature, 26), top + 40 * len(words) + 30), INK),
               5, 0, 0)
    page_id = page.define()
    x0, x1 = -640, 380
    m.place(page_id, 20, x0, 60)
    m.action(set_var("turned", push("waited")))
    m.show_frame()
    for i in range(1, 12):
        m.move(20, x0 + (x1 - x0) * i // 12, 60)
        m.show_frame()
    m.move(20, x1, 60)
    # The lantern's light swells behind everything.
    for depth, sid in enumerate(light):
        m.place(sid, 2 + depth, 0, 0)
    m.label("wait")
    turn = call_method(get("_root"), "gotoAndPlay", push("turn")) + POP
    m.action(key_listener(set_var("_root.turned", push("key")) + turn),
             set_var("qmmouse", new_object("Object")),
             set_member(get("qmmouse"), "onMouseDown", function([], set_var("_root.turned", push("click")) + turn)),
             call_method(get("Mouse"), "addListener", get("qmmouse")) + POP)
    m.show_frame()
    # Time to read the letter: twenty seconds.
    for _ in range(240):
        m.show_frame()
    m.label("turn")
    m.action(call_method(get("Key"), "removeListener", get("qmkeys")) + POP,
             call_method(get("Mouse"), "removeListener", get("qmmouse")) + POP)
    for i in range(1, 13):
        m.move(20, x1 + 60 * i, 60 + 40 * i)
        m.show_frame()
    m.remove(20)
    m.action(set_var("done", push("yes")), STOP)
    m.show_frame()
    return m


def outro(font, table):
    # The end of the story: the valley at night, the lantern burning again
    # in the hall on the hill and its light swelling over the valley; the
    # story's last words appear line by line under the picture, then "The
    # End". "ending" is set once the movie holds.
    m = Movie(1024, 768, 12, background=(0, 0, 0))
    valley = m.clip()
    sky = [(14, 18, 40), (20, 26, 56), (28, 36, 72), (38, 46, 84)]
    for i, color in enumerate(sky):
        valley.place(m.shape([box(0, i * 130, 1024, 130 if i < 3 else 400)], color), 1 + i, 0, 0)
    valley.place(m.shape([ellipse(820, 110, 44, 44)], (236, 232, 206)), 5, 0, 0)
    valley.place(m.shape([ellipse(x, y, 2, 2) for x, y in ((90, 60), (200, 140), (330, 50), (610, 90), (700, 40),
                                                            (940, 200), (480, 160), (150, 250))],
                         (240, 240, 255)), 6, 0, 0)
    valley.place(m.shape([polygon((0, 400), (180, 330), (360, 380), (520, 300), (700, 360), (880, 320), (1024, 370),
                                  (1024, 540), (0, 540))], (30, 46, 36)), 7, 0, 0)
    valley.place(m.shape([polygon((0, 540), (0, 450), (260, 420), (420, 470), (640, 430), (1024, 480),
                                  (1024, 540))], (18, 30, 22)), 8, 0, 0)
    # The hall on its hill: walls, roof and the lantern's tower.
    hall = (46, 40, 44)
    valley.place(m.shape([box(450, 250, 140, 70), polygon((440, 250), (520, 205), (600, 250)),
                          box(496, 150, 48, 100), polygon((488, 150), (520, 112), (552, 150))], hall), 9, 0, 0)
    valley.place(m.shape([box(470, 272, 16, 20), box(554, 272, 16, 20)], (255, 208, 112)), 10, 0, 0)
    # The road down from the hall through the valley.
    valley.place(m.shape([polygon((500, 320), (540, 320), (620, 420), (760, 540), (600, 540), (520, 420))],
                         (86, 74, 58)), 11, 0, 0)
    for i, x in enumerate((80, 150, 300, 820, 900, 980)):
        valley.place(m.shape([polygon((x, 500), (x + 22, 430), (x + 44, 500))], (12, 22, 16)), 12 + i, 0, 0)
    # The dark under the picture, for the words.
    valley.place(m.shape([box(0, 540, 1024, 228)], (8, 10, 20)), 20, 0, 0)
    m.place(valley.define(), 1, 0, 0)
    # The lantern in the tower's window, and its light.
    lamp = m.shape([box(508, 164, 24, 30)], LAMP)
    light = glow(m, 0, 0, 120, (255, 200, 100))
    for depth, sid in enumerate(light):
        m.place(sid, 2 + depth, 520, 180, 0.4)
    m.place(lamp, 15, 0, 0)
    m.action(set_var("ending", push("")))
    m.show_frame()
    # The light swells over the valley in two seconds.
    for i in range(1, 25):
        for depth in range(len(light)):
            m.move(2 + depth, 520, 180, 0.4 + 0.07 * i)
        m.show_frame()
    lines = font.wrap(table["flash_outro_text"], 26, 860)
    for i, line in enumerate(lines):
        m.place(m.shape(text_block(font, [line], 26, 82, 600 + 38 * i, 38, "center", 860), (240, 222, 176)),
                20 + i, 0, 0)
        for _ in range(18):
            m.show_frame()
    end = table["flash_outro_end"]
    m.place(m.shape(font.contours(end, 40, 512 - font.width(end, 40) / 2, 600 + 38 * len(lines) + 40), LAMP), 30, 0, 0)
    for _ in range(48):
        m.show_frame()
    m.action(set_var("ending", push("done")), STOP)
    m.show_frame()
    return m


MOVIES = {"wrapper": wrapper, "letter": letter, "outro": outro, "probe": probe}

# The movies that write words: they take the font and the string table.
WORDED = ("letter", "outro")

if __name__ == "__main__":
    worded = len(sys.argv) == 5 and sys.argv[1] in WORDED
    if not worded and (len(sys.argv) != 3 or sys.argv[1] not in MOVIES or sys.argv[1] in WORDED):
        sys.exit("usage: make_movies.py {%s} OUT, or {%s} OUT FONT STRINGS"
                 % (",".join(sorted(set(MOVIES) - set(WORDED))), ",".join(WORDED)))
    make = MOVIES[sys.argv[1]]
    data = (make(Font(sys.argv[3]), strings(sys.argv[4])) if worded else make()).bytes()
    os.makedirs(os.path.dirname(os.path.abspath(sys.argv[2])), exist_ok=True)
    with open(sys.argv[2], "wb") as f:
        f.write(data)
