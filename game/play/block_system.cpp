/*
 * Keeps a running count per reason string; a reason never added reads as zero, and removing it
 * does nothing.
 */
#include "play/block_system.h"

const LS50::str kSceneChanging = "kSceneChanging";
const LS50::str kHintButton = "kHintButton";
const LS50::str kItemPicking = "kItemPicking";
const LS50::str kInventory = "kInventory";
const LS50::str kPauseMenu = "kPauseMenu";

void TBlockSystem::AddBlock(const LS50::str& reason, int amount) { mCounts[reason] += amount; }

void TBlockSystem::RemoveBlock(const LS50::str& reason, int amount) {
  auto it = mCounts.find(reason);
  if (it == mCounts.end()) return;
  // Clamped at zero: removing 3 from 2 leaves 0, and the entry stays.
  it->second = it->second > amount ? it->second - amount : 0;
}

int TBlockSystem::GetBlockCount(const LS50::str& reason) const {
  auto it = mCounts.find(reason);
  return it == mCounts.end() ? 0 : it->second;
}
