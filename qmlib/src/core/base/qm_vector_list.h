/*
 * Keeps the elements in a std::vector and serves them through the TQmList interface, with plain
 * element pointers inside the iterator objects. Insert and Erase turn such a pointer back into an
 * index, so the position must come from the array as it is now. Any insertion that outgrows the
 * capacity moves the whole array and leaves every earlier iterator dangling.
 */
#pragma once

#include <vector>

#include "core/base/qm_list.h"

// The engine's list over a growable array. It refuses what an array cannot
// do cheaply: PushFront, PopFront and Sort answer false. Insert and Erase
// move the later elements and invalidate the later iterators.
template <class T>
class TQmVectorListIter : public LS50::TQmList<T>::TIteratorData {
 public:
  explicit TQmVectorListIter(T* element) : mElement(element) {}
  TQmVectorListIter* Clone() const override { return new TQmVectorListIter(mElement); }
  T& Get() override { return *mElement; }
  const T& Get() const override { return *mElement; }
  TQmVectorListIter* Next() override {
    ++mElement;
    return this;
  }
  TQmVectorListIter* Prev() override {
    --mElement;
    return this;
  }
  bool Equals(const typename LS50::TQmList<T>::TIteratorData* other) const override {
    // Compares addresses, so an End() taken before a PushBack does not match the one taken after
    // it.
    return mElement == static_cast<const TQmVectorListIter*>(other)->mElement;
  }
  T* mElement;
};

template <class T>
class TQmVectorListReverseIter : public LS50::TQmList<T>::TIteratorData {
 public:
  explicit TQmVectorListReverseIter(T* base) : mBase(base) {}
  TQmVectorListReverseIter* Clone() const override { return new TQmVectorListReverseIter(mBase); }
  // The base stands one past the element it reads: with three elements RBegin holds First() + 3
  // and reads index 2. At First() it equals REnd and must not be read.
  T& Get() override { return mBase[-1]; }
  const T& Get() const override { return mBase[-1]; }
  TQmVectorListReverseIter* Next() override {
    --mBase;
    return this;
  }
  TQmVectorListReverseIter* Prev() override {
    ++mBase;
    return this;
  }
  bool Equals(const typename LS50::TQmList<T>::TIteratorData* other) const override {
    return mBase == static_cast<const TQmVectorListReverseIter*>(other)->mBase;
  }
  T* mBase;
};

template <class T>
class TQmVectorList : public LS50::TQmList<T> {
 public:
  typedef typename LS50::TQmList<T>::iterator iterator;
  typedef typename LS50::TQmList<T>::const_iterator const_iterator;

  iterator Begin() override { return iterator(new TQmVectorListIter<T>(First())); }
  const_iterator Begin() const override { return const_iterator(new TQmVectorListIter<T>(First())); }
  // On an empty list the size is 0, so this equals Begin() even when First() is null.
  iterator End() override { return iterator(new TQmVectorListIter<T>(First() + mItems.size())); }
  const_iterator End() const override {
    return const_iterator(new TQmVectorListIter<T>(First() + mItems.size()));
  }
  iterator RBegin() override {
    return iterator(new TQmVectorListReverseIter<T>(First() + mItems.size()));
  }
  const_iterator RBegin() const override {
    return const_iterator(new TQmVectorListReverseIter<T>(First() + mItems.size()));
  }
  iterator REnd() override { return iterator(new TQmVectorListReverseIter<T>(First())); }
  const_iterator REnd() const override {
    return const_iterator(new TQmVectorListReverseIter<T>(First()));
  }

  bool Insert(const iterator& position, const T& value) override {
    // A position on the third element gives index 2, and the value lands there; End() gives the
    // size and appends.
    mItems.insert(mItems.begin() + Index(position), value);
    return true;
  }
  bool IsEmpty() const override { return mItems.empty(); }
  bool PushBack(const T& value) override {
    mItems.push_back(value);
    return true;
  }
  bool PushFront(const T&) override { return false; }
  bool PopBack() override {
    if (mItems.empty()) return false;
    mItems.pop_back();
    return true;
  }
  bool PopFront() override { return false; }
  bool Erase(const iterator& position) override {
    // Erasing index 1 of four elements moves those at 2 and 3 down to 1 and 2. End() is not a
    // valid argument, since it names no element.
    mItems.erase(mItems.begin() + Index(position));
    return true;
  }
  bool Clear() override {
    mItems.clear();
    return true;
  }
  bool Sort() override { return false; }
  int Size() const override { return static_cast<int>(mItems.size()); }
  bool IsRandomAccess() const override { return true; }
  virtual iterator GetFirst() { return Begin(); }

  // Direct access, for the random-access users.
  T& operator[](int index) { return mItems[index]; }
  // No range check: the index must lie from 0 to Size() - 1.
  const T& operator[](int index) const { return mItems[index]; }

 private:
  // The iterator classes take a plain T*, so const is cast away here; const_iterator gives it back
  // by returning const T&.
  T* First() const { return const_cast<T*>(mItems.data()); }
  std::ptrdiff_t Index(const iterator& position) const {
    // The difference counts elements, not bytes, and has meaning only for a forward iterator into
    // the current array.
    return static_cast<TQmVectorListIter<T>*>(position.GetData())->mElement - First();
  }

  std::vector<T> mItems;
};
