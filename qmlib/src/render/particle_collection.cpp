/*
 * Hands out fixed-size records from one block of floats. Init cuts the block and puts each record
 * on the free list; Allocate takes one off, AddLive enters it in the live list and counts it, and
 * Remove sends it back.
 */
#include "render/particle_collection.h"

namespace LS50 {

TParticleCollection::TParticleCollection() : mLive(new TRecordList), mFree(new TRecordList) {}

TParticleCollection::~TParticleCollection() {
  Clear();
  delete mLive;
  delete mFree;
}

void TParticleCollection::Init(int n, int floatsPerRecord, float* storage) {
  if (mStorage) {
    if (!mExternal) delete[] mStorage;
    mStorage = nullptr;
    mLive->Clear();
    mFree->Clear();
  }
  // Mends: a negative count asked for a huge block and failed the allocation.
  if (n < 0) n = 0;
  if (floatsPerRecord < 0) floatsPerRecord = 0;
  mStride = floatsPerRecord * 4;
  mExternal = storage != nullptr;
  mStorage = storage ? storage : new float[size_t(n) * size_t(floatsPerRecord)]();
  mCapacity = n;
  // Pushing to the front reverses the order: with n = 3, record 2 is handed out first.
  for (int i = 0; i < n; ++i) mFree->PushFront(mStorage + size_t(i) * size_t(floatsPerRecord));
  mCount = 0;
}

float* TParticleCollection::Allocate() {
  if (mFree->IsEmpty()) return nullptr;
  float* record = mFree->Front();
  mFree->PopFront();
  return record;
}

void TParticleCollection::Remove(const TRecordList::iterator& position) {
  // The record must be read before the erase invalidates the position.
  mFree->PushFront(*position);
  mLive->Erase(position);
  --mCount;
}

void TParticleCollection::AddLive(float* record) {
  mLive->PushFront(record);
  ++mCount;
}

void TParticleCollection::Clear() {
  // Tested before mExternal is reset below, or a caller's block would be deleted.
  if (!mExternal) delete[] mStorage;
  mStorage = nullptr;
  mCount = 0;
  mExternal = false;
  mStride = 0;
  mCapacity = 0;
  mLive->Clear();
  mFree->Clear();
}

}  // namespace LS50
