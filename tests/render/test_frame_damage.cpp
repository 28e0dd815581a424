// Where two recorded frames can differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/frame_damage.h"
#include "render/render_types.h"

namespace LS50 {
namespace {

// Quads of six corners (two triangles) in screen pixels.
struct TQuads {
  std::vector<TScreenVert> v;
  void Add(float l, float t, float r, float b) {
    const float corners[6][2] = {{l, t}, {r, t}, {r, b}, {l, t}, {r, b}, {l, b}};
    for (const auto& c : corners) {
      TScreenVert s;
      s.position = TVec3(c[0], c[1], 0);
      s.color = 0xFFFFFFFFu;
      v.push_back(s);
    }
  }
};

TPixelPlacement Screen() {
  TPixelPlacement p;
  p.screen = true;
  return p;
}

const TRect kAll(0, 0, 100, 100);

void AddQuads(TFrameRecord* record, const TQuads& quads, uint64_t key = 1, const TRect& clip = kAll) {
  record->AddDraw(key, Screen(), clip, quads.v.data(), static_cast<int>(quads.v.size()), sizeof(TScreenVert),
                  nullptr, 0, 3, 1);
}

bool Covers(const std::vector<TRect>& rects, const TRect& r) {
  for (const TRect& d : rects)
    if (d.left <= r.left && d.top <= r.top && d.right >= r.right && d.bottom >= r.bottom) return true;
  return false;
}

TEST(FrameDamage, SameFramesDifferNowhere) {
  TFrameRecord a, b;
  a.Clear(100, 100);
  b.Clear(100, 100);
  TQuads q;
  q.Add(0, 0, 100, 100);
  q.Add(10, 10, 20, 20);
  AddQuads(&a, q);
  AddQuads(&b, q);
  a.AddFill(5, TRect(0, 0, 50, 50), kAll);
  b.AddFill(5, TRect(0, 0, 50, 50), kAll);
  std::vector<TRect> rects;
  ASSERT_TRUE(FindFrameDamage(a, b, &rects));
  EXPECT_TRUE(rects.empty());
  EXPECT_TRUE(a.SameAs(b));
}

TEST(FrameDamage, MovedQuadInABatchDamagesWhereItWasAndIs) {
  TFrameRecord a, b;
  a.Clear(100, 100);
  b.Clear(100, 100);
  TQuads qa, qb;
  qa.Add(0, 0, 100, 100);  // background, unchanged
  qb.Add(0, 0, 100, 100);
  qa.Add(10, 10, 20, 20);
  qb.Add(60, 60, 70, 70);
  AddQuads(&a, qa);
  AddQuads(&b, qb);
  std::vector<TRect> rects;
  ASSERT_TRUE(FindFrameDamage(a, b, &rects));
  ASSERT_FALSE(rects.empty());
  EXPECT_TRUE(Covers(rects, TRect(10, 10, 20, 20)));
  EXPECT_TRUE(Covers(rects, TRect(60, 60, 70, 70)));
  // Far less than the background's whole.
  EXPECT_LT(DamageArea(rects), 100 * 100 / 4);
}

// A change under an opaque picture drawn the same in both frames after it
// does not show; one drawn after the picture, or under a picture that
// changed itself, does.
TEST(FrameDamage, AChangeUnderAnUnchangedCoverDrawnLaterIsHidden) {
  struct TCase {
    const char* name;
    bool partly;           // the square moves on the cover's edge
    bool squareOverCover;  // the square is drawn after the cover
    float coverMoves;      // the cover's shift in the second frame
    bool badge;            // a change drawn after the cover too
    TRect shown;           // damage that must be there (empty: none at all)
  } cases[] = {
      {"under", false, false, 0, false, TRect(0, 0, 0, 0)},
      {"partly under", true, false, 0, false, TRect(60, 50, 72, 60)},
      {"over", false, true, 0, false, TRect(10, 10, 20, 20)},
      {"under a moved cover", false, false, 1, false, TRect(10, 10, 40, 20)},
      {"under, with a change over", false, false, 0, true, TRect(70, 80, 90, 90)},
  };
  for (const TCase& c : cases) {
    TFrameRecord a, b;
    TFrameRecord* frames[2] = {&a, &b};
    for (int f = 0; f < 2; ++f) {
      TFrameRecord& rec = *frames[f];
      rec.Clear(100, 100);
      TQuads back, square, cover, badge;
      back.Add(0, 0, 100, 100);
      if (c.partly)
        square.Add(50.0f + 2 * f, 50, 70.0f + 2 * f, 60);
      else
        square.Add(10.0f + 20 * f, 10, 20.0f + 20 * f, 20);
      const float shift = f ? c.coverMoves : 0;
      cover.Add(shift, 0, 60 + shift, 100);
      badge.Add(70.0f + 10 * f, 80, 80.0f + 10 * f, 90);
      AddQuads(&rec, back, 1);
      if (!c.squareOverCover) AddQuads(&rec, square, 2);
      AddQuads(&rec, cover, 3);
      rec.SetLastCover(TRect(static_cast<int>(shift), 0, 60 + static_cast<int>(shift), 100));
      if (c.squareOverCover) AddQuads(&rec, square, 2);
      if (c.badge) AddQuads(&rec, badge, 4);
    }
    std::vector<TRect> rects;
    ASSERT_TRUE(FindFrameDamage(a, b, &rects)) << c.name;
    if (c.shown.Width() == 0) {
      EXPECT_TRUE(rects.empty()) << c.name;
      continue;
    }
    EXPECT_TRUE(DamageCovers(rects, {c.shown})) << c.name;
    if (!c.squareOverCover && c.coverMoves == 0) {
      // Nothing under the cover is drawn again.
      for (const TRect& r : rects) EXPECT_GE(r.left, 60) << c.name;
    }
  }
}

TEST(FrameDamage, ChangesThatCannotBePlacedDamageEverything) {
  struct TCase {
    const char* name;
    bool unknown;
    int width;
  } cases[] = {{"unknown draw", true, 100}, {"other size", false, 120}};
  for (const TCase& c : cases) {
    TFrameRecord a, b;
    a.Clear(100, 100);
    b.Clear(c.width, 100);
    if (c.unknown) b.MarkUnknown();
    std::vector<TRect> rects;
    EXPECT_FALSE(FindFrameDamage(a, b, &rects)) << c.name;
  }
}

TEST(FrameDamage, OtherStateOrCountDamagesTheDrawsWholeBounds) {
  struct TCase {
    const char* name;
    uint64_t keyAfter;
    int quadsAfter;
    TRect clipAfter;
  } cases[] = {
      {"other texture or blend", 2, 2, kAll},
      {"quad added", 1, 3, kAll},
      {"other clip", 1, 2, TRect(0, 0, 50, 100)},
  };
  for (const TCase& c : cases) {
    TFrameRecord a, b;
    a.Clear(100, 100);
    b.Clear(100, 100);
    TQuads qa, qb;
    qa.Add(30, 30, 40, 40);
    qa.Add(50, 50, 60, 60);
    for (int i = 0; i < c.quadsAfter; ++i) qb.Add(30.0f + 20 * i, 30.0f + 20 * i, 40.0f + 20 * i, 40.0f + 20 * i);
    AddQuads(&a, qa);
    AddQuads(&b, qb, c.keyAfter, c.clipAfter);
    std::vector<TRect> rects;
    ASSERT_TRUE(FindFrameDamage(a, b, &rects)) << c.name;
    if (c.keyAfter == 1 && c.clipAfter == kAll) {
      // Same key: only the parts that differ.
      EXPECT_TRUE(Covers(rects, TRect(70, 70, 80, 80))) << c.name;
      EXPECT_FALSE(Covers(rects, TRect(30, 30, 40, 40))) << c.name;
    } else {
      EXPECT_TRUE(Covers(rects, TRect(30, 30, 60, 60))) << c.name;
    }
  }
}

TEST(FrameDamage, DrawsInsertedOrRemovedDamageOnlyThemselves) {
  TFrameRecord a, b;
  a.Clear(100, 100);
  b.Clear(100, 100);
  TQuads back, dialog;
  back.Add(0, 0, 100, 100);
  dialog.Add(20, 20, 40, 40);
  AddQuads(&a, back);
  AddQuads(&b, back);
  AddQuads(&b, dialog, 3);
  a.AddFill(9, TRect(90, 90, 95, 95), kAll);
  b.AddFill(9, TRect(90, 90, 95, 95), kAll);
  std::vector<TRect> rects;
  ASSERT_TRUE(FindFrameDamage(a, b, &rects));
  EXPECT_TRUE(Covers(rects, TRect(20, 20, 40, 40)));
  EXPECT_FALSE(Covers(rects, TRect(90, 90, 95, 95)));
  EXPECT_LT(DamageArea(rects), 30 * 30);
}

TEST(FrameDamage, PlacedDrawsLandWhereTheMatrixPutsThem) {
  // A 2D projection of a 200 x 100 viewport at (0, 0): x, y pixels.
  TPixelPlacement placed;
  placed.viewport = TRect(0, 0, 200, 100);
  placed.matrix = TMat4(2.0f / 200, 0, 0, 0, 0, -2.0f / 100, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1);
  TFrameRecord record;
  record.Clear(200, 100);
  TQuads q;
  q.Add(50, 20, 60, 30);
  const TFrameRecord::TDraw& draw = record.AddDraw(1, placed, TRect(0, 0, 200, 100), q.v.data(), 6,
                                                   sizeof(TScreenVert), nullptr, 0, 3, 1);
  // The quad with a pixel's margin (and a pixel for rounding).
  const auto near = [](const TRect& r, const TRect& want) {
    return r.left <= want.left && r.left >= want.left - 1 && r.top <= want.top && r.top >= want.top - 1 &&
           r.right >= want.right && r.right <= want.right + 1 && r.bottom >= want.bottom &&
           r.bottom <= want.bottom + 1;
  };
  const TRect bounds = record.Bounds(draw);
  EXPECT_TRUE(near(bounds, TRect(49, 19, 61, 31)));
  // Cut to the clip.
  const TFrameRecord::TDraw& cut = record.AddDraw(1, placed, TRect(0, 0, 55, 25), q.v.data(), 6,
                                                  sizeof(TScreenVert), nullptr, 0, 3, 1);
  EXPECT_TRUE(near(record.Bounds(cut), TRect(49, 19, 55, 25)));
  EXPECT_EQ(record.Bounds(cut).right, 55);
  EXPECT_EQ(record.Bounds(cut).bottom, 25);
}

// A record over a base (the frame on the display) keeps no copy of the
// draws it repeats from the start, and tells every change exactly as a
// record of its own would: the same damage, the same draws.
TEST(FrameDamage, ARecordOverItsBaseFindsWhatAPlainRecordFinds) {
  const uint16_t indices[] = {0, 1, 2, 2, 1, 0};
  const uint16_t otherIndices[] = {0, 2, 1, 2, 1, 0};
  TQuads batch, moved, small;
  for (int i = 0; i < 4; ++i) batch.Add(i * 20.0f, 0, i * 20.0f + 10, 10);
  moved = batch;
  for (TScreenVert& v : moved.v)
    if (v.position.x < 10) v.position.y += 30;  // the first quad moves down
  small.Add(60, 60, 70, 70);
  // One frame's draws, in order: what changes from the base frame.
  enum EChange { kSame, kMoved, kInserted, kRemoved, kClipped, kIndices, kAppended, kFirstChanged };
  const auto draw = [&](TFrameRecord* r, EChange change) {
    if (change == kInserted) AddQuads(r, small, 9);
    if (change == kFirstChanged)
      r->AddFill(4, TRect(0, 0, 40, 40), kAll);
    else
      r->AddFill(5, TRect(0, 0, 50, 50), kAll);
    AddQuads(r, change == kMoved ? moved : batch, 1, change == kClipped ? TRect(0, 0, 50, 50) : kAll);
    if (change != kRemoved) AddQuads(r, small, 2);
    r->AddDraw(3, Screen(), kAll, small.v.data(), 3, sizeof(TScreenVert),
               change == kIndices ? otherIndices : indices, 6, 0, 1);
    AddQuads(r, small, 4);
    if (change == kAppended) AddQuads(r, batch, 6);
  };
  TFrameRecord base;
  base.Clear(100, 100);
  draw(&base, kSame);
  const EChange changes[] = {kSame, kMoved, kInserted, kRemoved, kClipped, kIndices, kAppended, kFirstChanged};
  for (EChange change : changes) {
    SCOPED_TRACE(static_cast<int>(change));
    TFrameRecord plain, based;
    plain.Clear(100, 100);
    based.SetBase(&base);
    based.Clear(100, 100);
    draw(&plain, change);
    draw(&based, change);
    EXPECT_EQ(change != kFirstChanged && change != kInserted, based.GetDraw(0).inBase) << "the first draw repeats the base's";
    std::vector<TRect> fromPlain, fromBased;
    const bool placedPlain = FindFrameDamage(base, plain, &fromPlain);
    const bool placedBased = FindFrameDamage(base, based, &fromBased);
    EXPECT_EQ(placedPlain, placedBased);
    EXPECT_EQ(fromPlain, fromBased);
    EXPECT_EQ(change == kSame, fromBased.empty());
    EXPECT_TRUE(plain.SameAs(based));
    EXPECT_TRUE(based.SameAs(plain));
    ASSERT_EQ(plain.GetDrawCount(), based.GetDrawCount());
    for (size_t i = 0; i < plain.GetDrawCount(); ++i)
      EXPECT_EQ(plain.Bounds(plain.GetDraw(i)), based.Bounds(based.GetDraw(i))) << i;
    // Damage found the other way round, from the record over the base.
    std::vector<TRect> back, backPlain;
    EXPECT_EQ(FindFrameDamage(plain, base, &backPlain), FindFrameDamage(based, base, &back));
    EXPECT_EQ(backPlain, back);
  }
}

// A text fading or sliding changes every one of its spans: the damage is
// the box around them where they were and are, as the spans' own
// rectangles would give. A few changed in a long list, however far apart,
// keep to their own pixels.
// Spans of a text: one line a row, from pixel centre to pixel centre.
std::vector<TScreenVert> TextSpans(float x, float y, float width, int rows) {
  std::vector<TScreenVert> v;
  for (int r = 0; r < rows; ++r)
    for (float end : {x, x + width}) {
      TScreenVert s;
      s.position = TVec3(end + 0.5f, y + static_cast<float>(r) + 0.5f, 0);
      s.color = 0xFF20C040u;
      v.push_back(s);
    }
  return v;
}

void AddStamped(TFrameRecord* record, const std::vector<TScreenVert>& spans, uint64_t stamp) {
  record->AddDraw(2, Screen(), kAll, spans.data(), static_cast<int>(spans.size()), sizeof(TScreenVert), nullptr, 0,
                  2, 2, stamp);
}

// A stamped list is copied once, however many records hold it and wherever
// its caller keeps (or reuses) the bytes; the records still tell where it
// was and is, and the copy goes once no record holds it.
TEST(FrameDamage, StampedListsAreCopiedOnceAndStillDamageWhereTheyWereAndAre) {
  TStampedVertices stamps;
  TFrameRecord shown, next, moved;
  for (TFrameRecord* r : {&shown, &next, &moved}) {
    r->SetStamps(&stamps);
    r->Clear(100, 100);
  }
  TQuads sparkWas, sparkIs;
  sparkWas.Add(80, 80, 85, 85);
  sparkIs.Add(81, 80, 86, 85);
  std::vector<TScreenVert> text = TextSpans(10, 10, 30, 10);
  const std::vector<TScreenVert> again = text;
  // After a draw that changed: not a repeat of the base's draws.
  AddQuads(&shown, sparkWas);
  AddStamped(&shown, text, 7);
  std::fill(text.begin(), text.end(), TScreenVert());  // the caller's buffer reused
  next.SetBase(&shown);
  AddQuads(&next, sparkIs);
  AddStamped(&next, again, 7);
  AddQuads(&moved, sparkWas);
  AddStamped(&moved, TextSpans(10, 50, 30, 10), 8);
  EXPECT_EQ(2u, stamps.GetCount());
  EXPECT_EQ(shown.VertexBytes(shown.GetDraw(1)), next.VertexBytes(next.GetDraw(1))) << "one copy";

  std::vector<TRect> rects;
  ASSERT_TRUE(FindFrameDamage(shown, next, &rects));
  EXPECT_TRUE(Covers(rects, TRect(81, 80, 86, 85)));
  for (const TRect& r : rects) EXPECT_TRUE(r.Intersect(TRect(10, 10, 41, 20)).IsEmpty()) << "the same text";

  ASSERT_TRUE(FindFrameDamage(shown, moved, &rects));
  EXPECT_TRUE(Covers(rects, TRect(10, 10, 41, 20))) << "where the text was";
  EXPECT_TRUE(Covers(rects, TRect(10, 50, 41, 60))) << "where it is";

  stamps.Prune();
  EXPECT_EQ(2u, stamps.GetCount());
  for (TFrameRecord* r : {&shown, &next, &moved}) r->Clear(100, 100);
  stamps.Prune();
  EXPECT_EQ(0u, stamps.GetCount());
}

TEST(FrameDamage, ManyChangedPartsDamageTheirBoxAFewTheirOwnPixels) {
  struct TRun {
    int from, to;  // spans [from, to) change
  };
  const auto text = [](int dy, const std::vector<TRun>& runs) {
    TQuads q;
    for (int row = 0; row < 20; ++row)
      for (int col = 0; col < 40; ++col) {
        const int index = row * 40 + col;
        bool changed = false;
        for (const TRun& run : runs) changed = changed || (index >= run.from && index < run.to);
        const float x = float(10 + col * 2), y = float(30 + row + (changed ? dy : 0));
        q.Add(x, y, x + 1, y + 1);
        if (changed)
          for (size_t v = q.v.size() - 6; v < q.v.size(); ++v) q.v[v].color = 0x80FFFFFFu;
      }
    return q;
  };
  struct TCase {
    const char* name;
    int dy;  // how far down the changed spans slide
    std::vector<TRun> runs;
    std::vector<TRect> boxes;  // around the changed spans, where they were and are
  } cases[] = {
      {"every span fades", 0, {{0, 800}}, {TRect(10, 30, 89, 50)}},
      {"every span slides", 30, {{0, 800}}, {TRect(10, 30, 89, 50), TRect(10, 60, 89, 80)}},
      {"three spans in the middle fade", 0, {{401, 404}}, {TRect(12, 40, 17, 41)}},
      {"the first and the last span fade", 0, {{0, 1}, {799, 800}}, {TRect(10, 30, 11, 31), TRect(88, 49, 89, 50)}},
  };
  for (const TCase& c : cases) {
    TFrameRecord a, b;
    a.Clear(100, 100);
    b.Clear(100, 100);
    AddQuads(&a, text(0, {}));
    AddQuads(&b, text(c.dy, c.runs));
    std::vector<TRect> rects;
    ASSERT_TRUE(FindFrameDamage(a, b, &rects)) << c.name;
    for (const TRect& box : c.boxes) EXPECT_TRUE(Covers(rects, box)) << c.name;
    // Nothing beyond the boxes and the one-pixel margin of a quad.
    for (const TRect& r : rects) {
      bool inside = false;
      for (const TRect& box : c.boxes)
        inside = inside || TRect(box.left - 1, box.top - 1, box.right + 1, box.bottom + 1).Contains(r);
      EXPECT_TRUE(inside) << c.name;
    }
  }
}

TEST(FrameDamage, RectsMergeDownToTheLimit) {
  std::vector<TRect> rects;
  for (int i = 0; i < 10; ++i) AddDamageRect(&rects, TRect(i * 100, 0, i * 100 + 10, 10), 4);
  EXPECT_LE(rects.size(), 4u);
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(Covers(rects, TRect(i * 100, 0, i * 100 + 10, 10))) << i;
  // Overlapping ones become one.
  std::vector<TRect> overlapping;
  AddDamageRect(&overlapping, TRect(0, 0, 10, 10), 4);
  AddDamageRect(&overlapping, TRect(5, 5, 20, 20), 4);
  ASSERT_EQ(overlapping.size(), 1u);
  EXPECT_EQ(overlapping[0], TRect(0, 0, 20, 20));
}

// A rectangle is covered when the pieces of several cover it together.
TEST(FrameDamage, CoverTellsWhetherEveryPixelLiesInTheRects) {
  const std::vector<TRect> parts = {TRect(0, 0, 50, 50), TRect(50, 0, 100, 30), TRect(200, 200, 210, 210)};
  const struct {
    std::vector<TRect> inner;
    bool covered;
  } cases[] = {
      {{}, true},
      {{TRect(10, 10, 20, 20)}, true},
      {{TRect(40, 0, 60, 30)}, true},                         // across two
      {{TRect(40, 0, 60, 31)}, false},                        // one row out
      {{TRect(10, 10, 20, 20), TRect(201, 201, 209, 209)}, true},
      {{TRect(10, 10, 20, 20), TRect(199, 201, 209, 209)}, false},
      {{TRect(5, 5, 5, 40)}, true},                           // empty
      {{TRect(300, 300, 301, 301)}, false},
  };
  for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    EXPECT_EQ(cases[i].covered, DamageCovers(parts, cases[i].inner)) << i;
  EXPECT_FALSE(DamageCovers({}, {TRect(0, 0, 1, 1)}));
}

// Changes far apart whose boxes overlap a little (a band of mist, a dark
// corner below it, sparks between them) keep to their own pixels instead
// of becoming the screen around them; the list never overlaps itself and
// covers every change, at the limit too.
TEST(FrameDamage, OverlappingChangesFarApartKeepToTheirPixels) {
  const std::vector<TRect> changes = {{0, 0, 1024, 151},    {36, 154, 490, 450}, {467, 125, 561, 178},
                                      {744, 408, 976, 672}, {212, 485, 368, 660}, {169, 255, 380, 337},
                                      {924, 0, 1024, 99}};
  long sum = 0;
  for (const TRect& c : changes) sum += static_cast<long>(c.Width()) * c.Height();
  for (size_t limit : {size_t(12), size_t(4), size_t(1)}) {
    std::vector<TRect> rects;
    for (const TRect& c : changes) AddDamageRect(&rects, c, limit);
    EXPECT_LE(rects.size(), limit);
    // Disjoint rectangles cover a change when their meets with it add up
    // to all of it.
    for (const TRect& c : changes) {
      long met = 0;
      for (const TRect& r : rects) {
        const TRect m = r.Intersect(c);
        if (m.right > m.left && m.bottom > m.top) met += static_cast<long>(m.Width()) * m.Height();
      }
      EXPECT_EQ(static_cast<long>(c.Width()) * c.Height(), met) << limit;
    }
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size(); ++j) {
        const TRect both = rects[i].Intersect(rects[j]);
        EXPECT_TRUE(both.right <= both.left || both.bottom <= both.top) << limit << ": " << i << " and " << j;
      }
    if (limit == 12) {
      EXPECT_LE(DamageArea(rects), sum) << "no pixel between the changes";
    }
  }
}

// A part's corners in screen pixels, in drawing order.
using TCorners = std::vector<TVec2>;

// A beam of that length and thickness from its pivot (at the middle of its
// near end), turned by degrees clockwise from pointing right: the title's
// searchlight.
TCorners Beam(TVec2 pivot, float length, float thickness, float degrees) {
  const float a = degrees * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
  const float h = thickness / 2;
  TCorners corners;
  for (const TVec2& p : {TVec2(0, -h), TVec2(length, -h), TVec2(length, h), TVec2(0, h)})
    corners.push_back(TVec2(pivot.x + p.x * c - p.y * s, pivot.y + p.x * s + p.y * c));
  return corners;
}

// A square of that side about its centre, turned.
TCorners Square(TVec2 centre, float side, float degrees) {
  TCorners corners = Beam(TVec2(0, 0), side, side, degrees);
  const float a = degrees * 3.14159265f / 180.0f;
  const TVec2 middle(side / 2 * std::cos(a), side / 2 * std::sin(a));
  for (TVec2& p : corners) p = TVec2(p.x - middle.x + centre.x, p.y - middle.y + centre.y);
  return corners;
}

// One draw of parts (corners each; 4: a quad batch, 3: triangles, 2:
// lines) over a target of 1024 x 768.
void AddParts(TFrameRecord* record, const std::vector<TCorners>& parts, int corners, int margin) {
  std::vector<TScreenVert> v;
  for (const TCorners& part : parts)
    for (const TVec2& c : part) {
      TScreenVert s;
      s.position = TVec3(c.x, c.y, 0);
      v.push_back(s);
    }
  record->AddDraw(1, Screen(), TRect(0, 0, 1024, 768), v.data(), static_cast<int>(v.size()), sizeof(TScreenVert),
                  nullptr, 0, corners, margin);
}

// Whether a point is inside the hull of the corners (a quad, a triangle),
// or within a hair of a line.
bool Inside(const TCorners& c, float x, float y) {
  if (c.size() == 2) {
    const float dx = c[1].x - c[0].x, dy = c[1].y - c[0].y, len = std::sqrt(dx * dx + dy * dy);
    const float t = ((x - c[0].x) * dx + (y - c[0].y) * dy) / (len * len);
    return t >= 0 && t <= 1 && std::fabs((x - c[0].x) * dy - (y - c[0].y) * dx) / len < 0.5f;
  }
  int sign = 0;
  for (size_t i = 0; i < c.size(); ++i) {
    const TVec2& a = c[i];
    const TVec2& b = c[(i + 1) % c.size()];
    const float cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
    const int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
    if (s != 0 && sign != 0 && s != sign) return false;
    if (s != 0) sign = s;
  }
  return true;
}

// Pixels the part may touch: those its hull meets (corners or middle of
// the pixel inside it), or that hold one of its corners.
std::vector<TPoint> Touched(const TCorners& c) {
  std::vector<TPoint> pixels;
  float l = 1e9f, t = 1e9f, r = -1e9f, b = -1e9f;
  for (const TVec2& p : c) {
    l = std::min(l, p.x);
    t = std::min(t, p.y);
    r = std::max(r, p.x);
    b = std::max(b, p.y);
  }
  for (int y = std::max(0, int(t) - 2); y < std::min(768, int(b) + 2); ++y)
    for (int x = std::max(0, int(l) - 2); x < std::min(1024, int(r) + 2); ++x) {
      bool meets = false;
      for (float dy : {0.0f, 0.5f, 1.0f})
        for (float dx : {0.0f, 0.5f, 1.0f}) meets = meets || Inside(c, x + dx, y + dy);
      for (const TVec2& p : c) meets = meets || (std::floor(p.x) == x && std::floor(p.y) == y);
      if (meets) pixels.push_back(TPoint(x, y));
    }
  return pixels;
}

// A turned part damages its own shape, a staircase of bands along it, not
// the box around it: where it was and where it is, every pixel either may
// touch, in at most the renderer's twelve rectangles that never overlap.
// Parts level and upright damage their boxes as ever.
TEST(FrameDamage, TurnedPartsDamageTheirShapesNotTheirBoxes) {
  struct TCase {
    const char* name;
    int corners, margin;
    TCorners was, is;  // was empty: the part came
    double most;       // damage at most this share of the boxes' (0: exactly the boxes)
  } cases[] = {
      {"beam level", 4, 1, Beam({100, 400}, 600, 40, 0), Beam({100, 403}, 600, 40, 0), 0},
      {"beam upright", 4, 1, Beam({500, 100}, 600, 40, 90), Beam({503, 100}, 600, 40, 90), 0},
      {"beam turned 5 degrees", 4, 1, Beam({100, 300}, 600, 40, 5), Beam({100, 300}, 600, 40, 5.4f), 0.7},
      {"beam turned 17 degrees", 4, 1, Beam({100, 300}, 600, 40, 17), Beam({100, 300}, 600, 40, 17.2f), 0.5},
      {"beam turned 45 degrees", 4, 1, Beam({100, 100}, 600, 40, 45), Beam({100, 100}, 600, 40, 45.5f), 0.35},
      {"beam turned 70 degrees", 4, 1, Beam({300, 50}, 600, 40, 70), Beam({300, 50}, 600, 40, 70.5f), 0.45},
      {"beam turned back", 4, 1, Beam({900, 700}, 500, 20, -140), Beam({900, 700}, 500, 20, -139), 0.35},
      {"beam across the edge", 4, 1, Beam({900, 600}, 600, 40, -30), Beam({900, 600}, 600, 40, -31), 0.6},
      {"beam came", 4, 1, {}, Beam({100, 100}, 600, 40, 40), 0.35},
      {"beam moved far", 4, 1, Beam({50, 50}, 300, 20, 45), Beam({600, 300}, 300, 20, 45), 0.5},
      {"square turned", 4, 1, Square({500, 400}, 300, 45), Square({500, 400}, 300, 46), 0.85},
      {"small square turned", 4, 1, Square({500, 400}, 30, 45), Square({500, 400}, 30, 50), 0},
      {"triangle", 3, 1, {{100, 100}, {700, 250}, {150, 500}}, {{102, 100}, {702, 252}, {150, 503}}, 0.75},
      {"half of a box", 3, 1, {{100, 100}, {700, 100}, {700, 500}}, {{100, 104}, {700, 104}, {700, 504}}, 0},
      {"line slanted", 2, 2, {{20, 30}, {900, 700}}, {{20, 30}, {900, 710}}, 0.25},
  };
  for (const TCase& c : cases) {
    TFrameRecord a, b;
    a.Clear(1024, 768);
    b.Clear(1024, 768);
    // A still part before the changed one: only the changed one damages.
    const TCorners still = c.corners == 2 ? TCorners{{0, 0}, {1, 0}} : TCorners(c.was.empty() ? c.is : c.was);
    std::vector<TCorners> before{still}, after{still};
    if (!c.was.empty()) before.push_back(c.was);
    after.push_back(c.is);
    AddParts(&a, before, c.corners, c.margin);
    AddParts(&b, after, c.corners, c.margin);
    std::vector<TRect> rects;
    ASSERT_TRUE(FindFrameDamage(a, b, &rects, 12)) << c.name;
    EXPECT_LE(rects.size(), 12u) << c.name;
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size(); ++j) {
        const TRect both = rects[i].Intersect(rects[j]);
        EXPECT_TRUE(both.right <= both.left || both.bottom <= both.top) << c.name;
      }
    for (const TCorners* shape : {&c.was, &c.is}) {
      if (shape->empty()) continue;
      size_t missed = 0;
      for (const TPoint& p : Touched(*shape)) missed += !Covers(rects, TRect(p.x, p.y, p.x + 1, p.y + 1));
      EXPECT_EQ(0u, missed) << c.name;
    }
    // The boxes, as every part is damaged that is not turned.
    std::vector<TRect> boxes;
    const TFrameRecord::TDraw& da = a.GetDraw(0);
    const TFrameRecord::TDraw& db = b.GetDraw(0);
    const uint32_t n = static_cast<uint32_t>(c.corners);
    if (!c.was.empty()) AddDamageRect(&boxes, a.PartBounds(da, n, n), 12);
    AddDamageRect(&boxes, b.PartBounds(db, n, n), 12);
    if (c.most == 0) {
      EXPECT_EQ(boxes, rects) << c.name;
    } else {
      EXPECT_LE(DamageArea(rects), c.most * DamageArea(boxes)) << c.name;
    }
  }
}

}  // namespace
}  // namespace LS50
