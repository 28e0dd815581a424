/*
 * Plays one stretch of a TStoryRoad on its own, starting at the given moment, and splices the
 * resulting events into the caller's script with Inserted. The public functions differ in the
 * stretch they pick and, for the one keeping parts, in the bag count.
 */
#include "place_roads.h"

#include "platform/game_run_fixture.h"
#include "story_road.h"

namespace game_run {

namespace {

// The hall road leaves the journal and the cabinet's key first in the bag.
constexpr int kAhead = 2;

template <class Stretch>
std::string With(const std::string& script, unsigned at, Stretch stretch, int ahead = kAhead) {
  // The stretch runs in its own statement because the evaluation order of call arguments is
  // unspecified, and road.Time() must be read after it.
  TStoryRoad road("");
  const std::string events = (road.*stretch)(at, ahead);
  return Inserted(script, at, events, road.Time());
}

}  // namespace

std::string WithTheWorkshopOpen(const std::string& script, unsigned at) {
  return With(script, at, &TStoryRoad::ToTheWorkshop);
}
std::string WithTheStoreroomOpen(const std::string& script, unsigned at) {
  return With(script, at, &TStoryRoad::ToTheStoreroom);
}
std::string WithTheWorkshopSolved(const std::string& script, unsigned at) {
  return With(script, at, &TStoryRoad::ThroughTheWorkshop);
}
std::string WithTheVaultOpen(const std::string& script, unsigned at) {
  return With(script, at, &TStoryRoad::ToTheVault);
}
std::string WithTheVaultOpenKeepingParts(const std::string& script, unsigned at, int ahead) {
  return With(script, at, &TStoryRoad::ToTheVaultKeepingParts, ahead);
}

}  // namespace game_run
