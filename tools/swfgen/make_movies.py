#!/usr/bin/env python3
"""Writes the project's Flash movies.

  make_movies.py wrapper OUT     the player-side wrapper movie
  make_movies.py letter OUT      the demo's Flash comic
  make_movies.py outro OUT       the demo's outro
  make_movies.py probe OUT       the movie the engine's tests play

The wrapper loads the real movie into level 1 and answers the host's
questions through ExternalInterface: IsPlaying, GetVariable, SetVariable and
CurrentFrame. Its header has a fixed layout (stage size and rate at fixed
places), so that the host can give it the real movie's size and rate when it
serves it; a movie loaded into another plays at the first movie's rate.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from swf import (ADD2, EQUALS2, GET_VARIABLE, INCREMENT, LESS2, NEW_OBJECT, NOT, PLAY, POP,  # noqa: E402
                 RETURN, SET_VARIABLE, STOP, Movie, Undefined, call_method, function, get, goto_frame, if_else, if_true, member, push, set_member, set_var)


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


def letter():
    # The keeper's letter slides onto the desk, the lantern on it lights, the
    # page waits three seconds (a key or a click turns it at once), then the
    # light goes up and the movie ends. "turned" says how the page went.
    m = Movie(1024, 768, 12, background=(20, 24, 48))
    desk = m.rectangle(1024, 200, (70, 44, 30))
    page = m.rectangle(700, 460, (232, 214, 170))
    ink = m.rectangle(420, 18, (60, 50, 40))
    lamp = m.rectangle(120, 160, (250, 200, 60))
    m.place(desk, 1, 0, 568)
    m.place(page, 2, -700, 150)
    m.action(set_var("turned", push("waited")))
    m.show_frame()
    for i in range(1, 12):
        m.move(2, -700 + i * 78, 150)
        m.show_frame()
    m.move(2, 162, 150)
    for row in range(5):
        m.place(ink, 10 + row, 300, 230 + row * 60)
    m.place(lamp, 20, 452, 40)
    m.label("wait")
    m.action(key_listener(set_var("_root.turned", push("key")) + call_method(get("_root"), "gotoAndPlay",
                                                                                push("turn")) + POP))
    m.show_frame()
    for _ in range(35):
        m.show_frame()
    m.label("turn")
    m.action(call_method(get("Key"), "removeListener", get("qmkeys")) + POP)
    for i in range(12):
        m.move(20, 452, 40 - i * 20)
        m.show_frame()
    m.remove(20)
    m.action(set_var("done", push("yes")), STOP)
    m.show_frame()
    return m


def outro():
    # A lantern rises through the dark twice, then stays lit at the top:
    # "passes" counts the rises, "ending" is set once the movie holds.
    m = Movie(1024, 768, 12, background=(0, 0, 0))
    glow = m.rectangle(200, 200, (120, 80, 20))
    lamp = m.rectangle(120, 160, (250, 200, 60))
    m.place(glow, 1, 412, 568)
    m.place(lamp, 2, 452, 588)
    m.action(get("passes") + push(Undefined) + EQUALS2 + if_true(set_var("passes", push(0))))
    m.show_frame()
    for i in range(1, 18):
        m.move(1, 412, 568 - i * 26)
        m.move(2, 452, 588 - i * 26)
        m.show_frame()
    m.action(
        set_var("passes", get("passes") + INCREMENT),
        get("passes") + push(2) + LESS2 + if_else(goto_frame(0) + PLAY, set_var("ending", push("done")) + STOP),
    )
    m.show_frame()
    return m


MOVIES = {"wrapper": wrapper, "letter": letter, "outro": outro, "probe": probe}

if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in MOVIES:
        sys.exit("usage: make_movies.py {%s} OUT" % ",".join(sorted(MOVIES)))
    data = MOVIES[sys.argv[1]]().bytes()
    os.makedirs(os.path.dirname(os.path.abspath(sys.argv[2])), exist_ok=True)
    with open(sys.argv[2], "wb") as f:
        f.write(data)
