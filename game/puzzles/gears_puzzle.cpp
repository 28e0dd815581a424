/*
 * Simulates a train of gears on axles, where the player places loose gears to drive the four fixed
 * ones at the corners. Nodes are the axles, and edges join those near enough to matter.
 * SpreadSpeed hands speeds on from the motor or finds a jam, EngageTeeth lets a gear start turning
 * once its teeth fit its neighbour's, and OnTimer turns the engaged gears and tests for the win.
 * Putting a gear on an axle or taking it off calls for Respread. A released gear flies and lands
 * in OnTimer, not at the mouse up.
 */
#include "puzzles/gears_puzzle.h"

#include <cmath>

#include "audio/sound.h"
#include "core/base/clock.h"
#include "media/sound_system.h"
#include "puzzles/puzzle_kit.h"
#include "render/draw_spec.h"
#include "ui/window_manager.h"

namespace {

const float kNodeTable[TGearsPuzzle::kNodes][2] = {
    {562, 440}, {669, 321}, {645, 206}, {735, 128}, {448, 287}, {559, 184}, {501, 366}, {453, 487},
    {457, 604}, {766, 567}, {662, 414}, {768, 333}, {654, 532}, {593, 607}, {525, 540}, {432, 394},
    {462, 169}, {596, 366}, {543, 267}, {831, 60},  {371, 62},  {367, 679}, {830, 671}};
const float kShelf[TGearsPuzzle::kLoose][2] = {{286, 74},  {286, 222}, {286, 370}, {286, 518}, {900, 60},  {900, 280},
                                               {900, 390}, {900, 500}, {900, 610}, {900, 170}, {430, 715}, {540, 715}};
struct TFixed {
  int node;
  const char* texture;
  float radius;
  int kind;
};
const TFixed kFixed[5] = {{17, "gears.gear_small_fixed.tex", 32.5f, 0},
                          {20, "gears.gear_14.tex", 70.0f, 3},
                          {19, "gears.gear_17.tex", 70.0f, 3},
                          {22, "gears.gear_16.tex", 70.0f, 3},
                          {21, "gears.gear_15.tex", 70.0f, 3}};
// Indexed by mKind: the angle after which the teeth repeat, which goes 15, 20, 30 and 30 times
// into a full turn. kOffset has the same index and shifts the phase in EngageTeeth.
const double kPitch[4] = {0.41887903213500977, 0.3141592741012573, 0.20943951606750488, 0.20943951606750488};
const double kOffset[4] = {0, 0.15707963705062866, 0.15707963705062866, 0.2617993950843811};
const double kTwoPi = 6.2831854820251465, kThreePi = 9.42477822303772;
const char kStateKey[] = "puzzle.gears.state";

// Direction of v clockwise from straight up, in [0, 2 pi].
double Bearing(const LS50::TVec2& v) {
  const double length = std::sqrt(double(v.x) * v.x + double(v.y) * v.y);
  if (length == 0) return 0;  // mends a divide by zero for two points at one place
  // With y growing downwards, -v.y is the upward part. acos gives 0 to pi, and vectors to the left
  // are mirrored: (1, 0) gives pi/2, (-1, 0) gives 3 pi/2.
  const double theta = std::acos(-v.y / length);
  return v.x < 0 ? kTwoPi - theta : theta;
}

float Distance2(const LS50::TVec2& a, const LS50::TVec2& b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

// Axle 17 and those from 19 up hold the fixed gears, which leaves eighteen for the twelve loose
// ones.
bool IsFreeNode(int node) { return node >= 0 && node < TGearsPuzzle::kNodes && node != 17 && node < 19; }

}  // namespace

const int TGearsPuzzle::kSolution[kLoose] = {16, 2, 12, 7, 4, 18, 6, 0, 10, 8, 9, 3};

TGearsPuzzle::TGearsPuzzle() = default;

TGearsPuzzle::~TGearsPuzzle() {
  for (auto* sound : {&mWorkSound, &mStuckSound})
    if (*sound) (*sound)->Stop(0);
}

LS50::TVec2 TGearsPuzzle::NodePos(int node) { return LS50::TVec2(kNodeTable[node][0] + 13.5f, kNodeTable[node][1] + 14); }
LS50::TVec2 TGearsPuzzle::ShelfPos(int gear) { return LS50::TVec2(kShelf[gear][0], kShelf[gear][1]); }

void TGearsPuzzle::Init() {
  PuzzleKit::SetHelpAndSkip(*this, "gears_puzzle", true);
  const LS50::TSpritePtr& root = GetRoot();
  mBackground = PuzzleKit::AddSprite(root, 0, "gears.bg.tex", LS50::TVec2(0, 0));
  mGearCover = PuzzleKit::AddSprite(root, 5, "gears.gear_cover.tex", LS50::TVec2(150, -79));
  for (int n = 0; n < kNodes; ++n) mNodePos[n] = NodePos(n);
  for (int k = 0; k < kLoose; ++k) mGearHome[k] = ShelfPos(k);
  mStickPivot = LS50::TVec2(310, -30);
  mNodes.assign(kNodes, SNode());
  for (int n = 0; n < kNodes; ++n) {
    mNodes[n].mAngle = PuzzleKit::GetState(*this, LS50::str::Printf("gears.node_%d.angle", n), "0").ToFloat();
    mNodes[n].bEngaged = PuzzleKit::GetState(*this, LS50::str::Printf("gears.node_%d.geared", n), "0") == "1";
  }
  mEdges.clear();
  for (int j = 0; j < kNodes; ++j)
    for (int i = 0; i < kNodes; ++i) {
      const float d2 = Distance2(mNodePos[j], mNodePos[i]);
      // Each near pair is stored in both directions, so a walk can follow edges by mFrom alone.
      // The limit is 160 units (25600 squared); two gears of radius 70 mesh under 146.76, well
      // inside it.
      if (i != j && d2 < 25600) mEdges.push_back({j, i, std::sqrt(d2)});
    }
  for (int n = 0; n < kNodes; ++n) {
    mSticks[n] = PuzzleKit::AddSprite(root, 2, n < 19 ? "gears.stick.tex" : "gears.stick_2.tex", mNodePos[n],
                                      LS50::TVec2(0, 0), false);
    PuzzleKit::Pose(mSticks[n], mNodePos[n], float(Bearing(mStickPivot - mNodePos[n])));
  }
  for (int f = 0; f < 5; ++f) {
    SNode& node = mNodes[kFixed[f].node];
    mFixedGears[f] = PuzzleKit::AddSprite(root, 3, kFixed[f].texture, mNodePos[kFixed[f].node], LS50::TVec2(0, 0), false);
    PuzzleKit::Pose(mFixedGears[f], mNodePos[kFixed[f].node], node.mAngle);
    node.bHasGear = true;
    node.mRadius = kFixed[f].radius;
    node.mKind = kFixed[f].kind;
    node.SetSprite(mFixedGears[f]);
  }
  mNodes[kMotor].bEngaged = true;
  for (int k = 0; k < kLoose; ++k)
    mGears[k] = PuzzleKit::AddSprite(root, 6, LS50::str::Printf("gears.gear_%i.tex", k + 1), mGearHome[k],
                                     LS50::TVec2(0, 0), false);
  // Saved axles must be free ones, each holding one gear; else every gear
  // starts on its shelf as on the first opening.
  int nodes[kLoose];
  // The check stops at the first bad value and leaves the rest of nodes unset, so valid must be
  // tested before nodes is read below.
  bool valid = true;
  bool taken[kNodes] = {};
  for (int k = 0; k < kLoose && valid; ++k) {
    nodes[k] = PuzzleKit::GetInt(*this, LS50::str::Printf("gears.gear_%d.pos", k), -1);
    if (nodes[k] == -1) continue;
    valid = IsFreeNode(nodes[k]) && !taken[nodes[k]];
    if (valid) taken[nodes[k]] = true;
  }
  if (!valid) LS50::Trace("gears_puzzle: saved gear axles are not free axles; the gears start on their shelves");
  for (int k = 0; k < kLoose; ++k) {
    mGearAngle[k] = PuzzleKit::GetState(*this, LS50::str::Printf("gears.gear_%d.angle", k), "0").ToFloat();
    mGearNode[k] = valid ? nodes[k] : -1;
    if (mGearNode[k] < 0) continue;
    // PutOnNode replaces the node's angle with the gear's and clears bEngaged. The saved angle is
    // therefore kept aside and both are put back afterwards, so a train saved while running goes
    // on without engaging again.
    const float angle = mNodes[mGearNode[k]].mAngle;
    PutOnNode(k, mGearNode[k]);
    mNodes[mGearNode[k]].mAngle = angle;
    mNodes[mGearNode[k]].bEngaged = PuzzleKit::GetState(*this, LS50::str::Printf("gears.node_%d.geared", mGearNode[k]), "0") == "1";
    PuzzleKit::Pose(mGears[k], mNodePos[mGearNode[k]], angle);
  }
  TSoundSystem* sounds = TSoundSystem::Instance();
  mWorkSound = sounds->PlaySound("gears.work", true);
  mStuckSound = sounds->PlaySound("gears.stuck", true);
  for (auto* sound : {&mWorkSound, &mStuckSound})
    if (*sound) (*sound)->Pause(true, 0);
  bSolved = bDragging = bDropping = false;
  bGearedAll = PuzzleKit::GetState(*this, "gears.gearedall", "0") == "1";
  // Comes last because it needs the nodes, edges, gears and sounds. Respread would not do here: it
  // clears the bGearedAll just restored.
  SpreadSpeed(kMotor, -1.0f);
}

void TGearsPuzzle::Start() {
  // The clock is read here, not in Init: reading a window's clock there makes
  // its timer task, which would run the train through the zoom-in.
  mTimeLast = ClockTime();
  PuzzleKit::SetState(*this, kStateKey, "open");
}

unsigned TGearsPuzzle::ClockTime() {
  boost::shared_ptr<LS50::TClock> clock = GetClock();
  return clock ? unsigned(clock->GetTime()) : 0;
}

void TGearsPuzzle::PutOnNode(int gear, int node) {
  SNode& n = mNodes[node];
  n.bHasGear = true;
  n.mRadius = LooseRadius(gear);
  n.mKind = gear < 4 ? 2 : 1;
  n.SetSprite(mGears[gear]);
  // The gear stands still until EngageTeeth finds its teeth fitting. The caller must spread the
  // speeds afterwards.
  n.bEngaged = false;
  n.mAngle = mGearAngle[gear];
  mGearNode[gear] = node;
  mGears[gear]->SetLayer(3, false);
  PuzzleKit::Pose(mGears[gear], mNodePos[node], n.mAngle);
}

void TGearsPuzzle::TakeOffNode(int gear) {
  SNode& n = mNodes[mGearNode[gear]];
  n.bHasGear = n.bEngaged = false;
  n.mSprite.reset();
  // While a gear is mounted the node's angle is the live one, so it is handed back to the gear
  // here. mGearNode is left for the caller to change.
  mGearAngle[gear] = n.mAngle;
}

bool TGearsPuzzle::Meshes(const SEdge& edge) const {
  const SNode &a = mNodes[edge.mFrom], &b = mNodes[edge.mTo];
  // Gears mesh with up to 6.76 units to spare, while OnMouseUp refuses less than the sum of the
  // radii plus 0.45. Radii of 46.5 and 70 thus fit from 116.95 to just under 123.26.
  return a.bHasGear && b.bHasGear && edge.mLength < a.mRadius + b.mRadius + 6.76f;
}

void TGearsPuzzle::SpreadSpeed(int node, float speed) {
  const bool motor = node == kMotor;
  if (motor) {
    // A speed of 0 marks a gear not yet reached, so a new spread must begin at the motor, where
    // the old speeds are cleared.
    for (SNode& n : mNodes) n.mSpeed = 0;
    mNodes[kMotor].mSpeed = speed;
    bJammed = false;
  } else {
    SNode& n = mNodes[node];
    // The scaled speed is stored but the unscaled one is passed on, so ratios do not pile up along
    // the train. A fixed gear of radius 70 has 30 teeth to the 15 of kind 0, hence half the speed.
    n.mSpeed = n.mRadius == 46.5f ? 0.75f * speed : n.mRadius == 70.0f ? 0.5f * speed : n.mSpeed;
  }
  for (const SEdge& edge : mEdges) {
    if (edge.mFrom != node || !Meshes(edge)) continue;
    const float far = mNodes[edge.mTo].mSpeed;
    if (far != 0) {
      // Meshing gears must turn opposite ways, which three in a ring cannot: the motor at -1
      // passes on +1, the next gear passes on -1, and the third meets the motor with -1 * -1 > 0.
      if (speed * far > 0) bJammed = true;
    } else {
      SpreadSpeed(edge.mTo, -speed);
    }
  }
  if (!motor) return;
  if (mWorkSound) mWorkSound->Pause(bJammed, 0);
  if (mStuckSound) mStuckSound->Pause(!bJammed, 0);
}

void TGearsPuzzle::MarkConnected(int node) {
  const bool motor = node == kMotor;
  if (motor)
    for (SNode& n : mNodes) n.bVisited = false;
  mNodes[node].bVisited = true;
  for (const SEdge& edge : mEdges)
    if (edge.mFrom == node && Meshes(edge) && !mNodes[edge.mTo].bVisited) MarkConnected(edge.mTo);
  if (motor)
    for (SNode& n : mNodes)
      if (!n.bVisited) n.bEngaged = false;
}

void TGearsPuzzle::EngageTeeth(int node, float dt) {
  if (node == kMotor) {
    // Assumed true, then cleared by a pair that does not fit yet; once a pass leaves it true,
    // OnTimer stops calling until Respread. The visited flags are reset below because
    // MarkConnected uses the same ones.
    bGearedAll = true;
    MarkConnected(kMotor);
    for (SNode& n : mNodes) n.bVisited = false;
    mNodes[kMotor].bEngaged = true;
  }
  SNode& self = mNodes[node];
  self.bVisited = true;
  for (const SEdge& edge : mEdges) {
    if (edge.mFrom != node) continue;
    SNode& far = mNodes[edge.mTo];
    if (!far.bHasGear) continue;
    if (self.bEngaged && !far.bEngaged && Meshes(edge)) {
      const double theta = Bearing(mNodePos[edge.mTo] - mNodePos[node]);
      const double pa = kPitch[self.mKind], pb = kPitch[far.mKind];
      // fA and fB tell where the line between the axles falls within a tooth pitch, from 0 to 1,
      // on each gear. Seen from the far gear the line points the other way, hence 3 pi in place of
      // 2 pi. The whole turn added keeps fmod's argument from going negative.
      const double fA = std::fmod(theta + kTwoPi - self.mAngle + kOffset[self.mKind], pa) / pa;
      const double fB = std::fmod(theta + kThreePi - far.mAngle + kOffset[far.mKind], pb) / pb;
      // The teeth fit when fA + fB is 0.5 or 1.5: fB = 0.2 needs fA = 0.3, and fB = 0.8 needs 0.7.
      // The next two lines treat phases 0 and 1 as the same place.
      double t = fB < 0.5 ? 0.5 - fB : 1.5 - fB;
      if (fA < 0.01 && t > 0.99) t = 0;
      if (fA > 0.99 && t < 0.01) t = 1;
      // One tick's turn, in pitches. The gear engages when the span from fA to fA + step covers t,
      // or t a pitch further on: fA = 0.95, step = 0.1 and t = 0.02 engage because 1.05 > 1.019.
      const double step = dt * double(self.mSpeed) / pa, e = 0.001;
      const bool engages = (step > 0 && ((fA <= t + e && fA + step > t - e) || fA + step > t + 1 - e)) ||
                           (step < 0 && ((fA >= t - e && t + e > fA + step) || t + e > fA + 1 + step));
      if (engages)
        far.bEngaged = true;
      else
        bGearedAll = false;
      if (!far.bVisited) EngageTeeth(edge.mTo, dt);
    }
    if (self.bEngaged && !far.bVisited && Meshes(edge)) EngageTeeth(edge.mTo, dt);
  }
}

bool TGearsPuzzle::IsSolved() const {
  for (int n : {19, 20, 21, 22})
    if (!mNodes[n].bEngaged) return false;
  // Being driven is not enough: the corner gears on 19 and 20 must turn with rising angle, those
  // on 21 and 22 with falling angle.
  return mNodes[22].mSpeed < 0 && mNodes[21].mSpeed < 0 && mNodes[20].mSpeed > 0 && mNodes[19].mSpeed > 0;
}

void TGearsPuzzle::Respread() {
  bGearedAll = false;
  SpreadSpeed(kMotor, -1.0f);
}

bool TGearsPuzzle::OnTimer() {
  if (LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance()) manager->Invalidate();
  mTimeNow = ClockTime();
  // Mends a first step as long as the clock's whole age when no clock ran at Start.
  if (mTimeLast == 0) mTimeLast = mTimeNow;
  const float dt = float(mTimeNow - mTimeLast) * 0.001f;
  mTimeLast = mTimeNow;
  if (bSolved && mWinTime + 2000 < mTimeNow) {
    Close();
    PuzzleKit::SetState(*this, "puzzle.gears.solved", "true");
    return false;
  }
  if (bDropping) {
    const LS50::TVec2 to = mTarget >= 0 ? mNodePos[mTarget] : mGearHome[mSelected];
    const LS50::TVec2 at = mGears[mSelected]->mSpec.matrix.GetPosition();
    // The gear flies at 2000 units a second, so 32 in a tick of 16 ms. A distance of 0 takes the
    // landing branch, which keeps it out of the division below.
    const float distance = std::sqrt(Distance2(at, to)), reach = 2000 * dt;
    if (distance <= reach) {
      if (mTarget < 0) {
        // The shelf needs no Respread, since PickUp already spread the speeds without this gear.
        mGearNode[mSelected] = -1;
        mGears[mSelected]->SetLayer(10, false);
        mGears[mSelected]->mSpec.matrix.SetPosition(to);
      } else {
        PutOnNode(mSelected, mTarget);
        Respread();
      }
      PlayPuzzleSound("gears.gear_put");
      bDropping = false;
    } else {
      mGears[mSelected]->mSpec.matrix.SetPosition(at + (to - at) * (reach / distance));
    }
  }
  if (!bJammed) {
    if (!bGearedAll) EngageTeeth(kMotor, dt);
    for (SNode& n : mNodes) {
      if (!n.bHasGear || !n.bEngaged) continue;
      n.mAngle += dt * n.mSpeed;
      // EngageTeeth relies on angles within one turn; a single correction is enough for a step
      // shorter than that.
      if (n.mAngle >= 6.2831855f) n.mAngle -= 6.2831855f;
      if (n.mAngle < 0) n.mAngle += 6.2831855f;
      if (n.mSprite) PuzzleKit::Pose(n.mSprite, n.mSprite->mSpec.matrix.GetPosition(), n.mAngle);
    }
  }
  if (!bSolved && IsSolved()) {
    bSolved = true;
    mWinTime = mTimeNow;
  }
  return true;
}

bool TGearsPuzzle::OnMouseDown(LS50::TPoint p) {
  if (PuzzleKit::LeaveToDisplay(p)) return false;
  if (bSolved || bDropping) return false;
  int hit = -1;
  for (int k = 0; k < kLoose; ++k)
    if (mGears[k]->HitTest(p, GetRoot()->mSpec, 100, -1)) hit = k;
  if (hit >= 0) PickUp(hit, p);
  return false;
}

void TGearsPuzzle::PickUp(int gear, LS50::TPoint p) {
  if (bSolved || bDropping || gear < 0 || gear >= kLoose) return;
  mSelected = gear;
  // The old axle stays the target until the pointer moves, so a plain click puts the gear back.
  // TakeOffNode must run before mGearNode is cleared, as it reads it.
  mTarget = mGearNode[gear];
  if (mGearNode[gear] >= 0) {
    TakeOffNode(gear);
    Respread();
  }
  bDragging = true;
  mGearNode[gear] = -1;
  mDragPoint = LS50::TVec2(float(p.x), float(p.y));
  mGears[gear]->SetLayer(12, false);
  PlayPuzzleSound("gears.gear_take");
}

bool TGearsPuzzle::OnMouseMove(LS50::TPoint p) {
  if (bSolved || !bDragging) return false;
  const LS50::TVec2 point(float(p.x), float(p.y));
  const LS50::TVec2 at = mGears[mSelected]->mSpec.matrix.GetPosition() + (point - mDragPoint);
  mGears[mSelected]->mSpec.matrix.SetPosition(at);
  mDragPoint = point;
  mTarget = -1;
  // An axle counts within 15 units (225 squared); whether the gear fits there is left to
  // OnMouseUp.
  for (int n = 0; n < kNodes && mTarget < 0; ++n)
    if (Distance2(at, mNodePos[n]) < 225) mTarget = n;
  return false;
}

bool TGearsPuzzle::OnMouseUp(LS50::TPoint) {
  if (!bDragging) return false;
  if (mTarget >= 0) {
    bool blocked = mNodes[mTarget].bHasGear;
    for (const SEdge& edge : mEdges)
      if (!blocked && edge.mFrom == mTarget && mNodes[edge.mTo].bHasGear)
        blocked = edge.mLength < LooseRadius(mSelected) + mNodes[edge.mTo].mRadius + 0.45f;
    if (blocked) mTarget = -1;
  }
  bDragging = false;
  bDropping = true;
  return false;
}

void TGearsPuzzle::Skip() {
  if (bSolved) return;
  // Mends a gear in the hand or in flight landing again on top of the solution (it is off every axle already).
  bDragging = bDropping = false;
  // The gears come off before the first goes on; otherwise taking one off an axle the solution had
  // just filled would empty it again.
  for (int k = 0; k < kLoose; ++k)
    if (mGearNode[k] >= 0) {
      TakeOffNode(k);
      mGearNode[k] = -1;
    }
  for (int k = 0; k < kLoose; ++k) PutOnNode(k, kSolution[k]);
  // No win is written here: the train still has to engage, and OnTimer closes two seconds after
  // IsSolved holds.
  Respread();
}

void TGearsPuzzle::SaveState() {
  for (int k = 0; k < kLoose; ++k) {
    // A gear in the hand or in flight has node -1, so it is saved as standing on its shelf. For a
    // mounted gear the live angle is the node's, saved below.
    PuzzleKit::SetIntSilent(*this, LS50::str::Printf("gears.gear_%d.pos", k), mGearNode[k]);
    PuzzleKit::SetSilent(*this, LS50::str::Printf("gears.gear_%d.angle", k), LS50::str::Printf("%f", mGearAngle[k]));
  }
  for (int n = 0; n < kNodes; ++n) {
    PuzzleKit::SetSilent(*this, LS50::str::Printf("gears.node_%d.geared", n), mNodes[n].bEngaged ? "1" : "0");
    PuzzleKit::SetSilent(*this, LS50::str::Printf("gears.node_%d.angle", n), LS50::str::Printf("%f", mNodes[n].mAngle));
  }
  PuzzleKit::SetSilent(*this, "gears.gearedall", bGearedAll ? "1" : "0");
  PuzzleKit::SetState(*this, kStateKey, "close");
}
