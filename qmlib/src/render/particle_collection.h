#pragma once

#include <cstdint>

#include "core/base/qm_link_list.h"

namespace LS50 {

// The record pool of one particle system: one block of floats cut into
// equal records, the records in use (newest first) and the free ones, which
// work as a stack. Creating and expiring particles moves pointers only.
// The particle system pushes new records onto the live list itself and
// raises the count with AddLive. Main thread only.
class TParticleCollection {
 public:
  typedef TQmLinkList<float*> TRecordList;

  TParticleCollection();
  virtual ~TParticleCollection();
  TParticleCollection(const TParticleCollection&) = delete;
  TParticleCollection& operator=(const TParticleCollection&) = delete;

  // n records of floatsPerRecord floats; a given block stays the caller's.
  // Drops every record in use.
  void Init(int n, int floatsPerRecord, float* storage);
  // The most recently freed record, or null when none is free.
  float* Allocate();
  // Gives the record at the position back; the position is invalid after.
  void Remove(const TRecordList::iterator& position);
  // Puts a record taken with Allocate at the front of the live list.
  void AddLive(float* record);
  void Clear();

  int GetCount() const { return mCount; }
  int GetCapacity() const { return mCapacity; }
  int GetStride() const { return mStride; }
  float* GetStorage() const { return mStorage; }
  TRecordList& GetLive() { return *mLive; }

 private:
  float* mStorage = nullptr;
  int32_t mCapacity = 0;
  int32_t mStride = 0;
  bool mExternal = false;
  TRecordList* mLive;
  TRecordList* mFree;
  int32_t mCount = 0;
};

}  // namespace LS50
