/*
 * Keeps the elements in a std::list and serves them through the TQmList interface. Begin, End and
 * their reverse forms wrap a list node in a new iterator object, which the returned handle owns
 * and deletes; Insert and Erase unwrap that node again. Nodes stay put while others come and go,
 * so an iterator remains usable until its own element is removed.
 */
#pragma once

#include <list>

#include "core/base/qm_list.h"

namespace LS50 {

template <class T>
class TQmLinkListIter : public TQmList<T>::TIteratorData {
 public:
  typedef typename std::list<T>::iterator TNode;
  explicit TQmLinkListIter(TNode node) : mNode(node) {}
  // Copying a handle ends here. The copy needs its own object, since each handle deletes its data
  // and Next and Prev change the object in place.
  TQmLinkListIter* Clone() const override { return new TQmLinkListIter(mNode); }
  T& Get() override { return *mNode; }
  const T& Get() const override { return *mNode; }
  TQmLinkListIter* Next() override {
    ++mNode;
    return this;
  }
  TQmLinkListIter* Prev() override {
    --mNode;
    return this;
  }
  bool Equals(const typename TQmList<T>::TIteratorData* other) const override {
    // The cast is unchecked: a reverse iterator passed here would be read as the wrong type.
    return mNode == static_cast<const TQmLinkListIter*>(other)->mNode;
  }
  TNode mNode;
};

// Reverse position: stands on the node after the element it reads.
template <class T>
class TQmLinkListReverseIter : public TQmList<T>::TIteratorData {
 public:
  typedef typename std::list<T>::iterator TNode;
  explicit TQmLinkListReverseIter(TNode base) : mBase(base) {}
  TQmLinkListReverseIter* Clone() const override { return new TQmLinkListReverseIter(mBase); }
  // With elements 1, 2, 3 RBegin holds end() and reads 3. Three Next calls bring mBase to begin(),
  // which equals REnd and must not be read, as no node precedes it.
  T& Get() override { return *std::prev(mBase); }
  const T& Get() const override { return *std::prev(mBase); }
  TQmLinkListReverseIter* Next() override {
    --mBase;
    return this;
  }
  TQmLinkListReverseIter* Prev() override {
    ++mBase;
    return this;
  }
  bool Equals(const typename TQmList<T>::TIteratorData* other) const override {
    return mBase == static_cast<const TQmLinkListReverseIter*>(other)->mBase;
  }
  TNode mBase;
};

// The engine's list over a doubly linked list. Destroying it destroys the
// elements, never what a plain pointer element points to.
template <class T>
class TQmLinkList : public TQmList<T> {
 public:
  typedef typename TQmList<T>::iterator iterator;
  typedef typename TQmList<T>::const_iterator const_iterator;

  TQmLinkList() = default;
  TQmLinkList(const TQmLinkList& other) : TQmList<T>(), mList(other.mList) {}
  TQmLinkList& operator=(const TQmLinkList& other) {
    mList = other.mList;
    return *this;
  }

  iterator Begin() override { return iterator(new TQmLinkListIter<T>(mList.begin())); }
  const_iterator Begin() const override { return const_iterator(new TQmLinkListIter<T>(Self().begin())); }
  iterator End() override { return iterator(new TQmLinkListIter<T>(mList.end())); }
  const_iterator End() const override { return const_iterator(new TQmLinkListIter<T>(Self().end())); }
  iterator RBegin() override { return iterator(new TQmLinkListReverseIter<T>(mList.end())); }
  const_iterator RBegin() const override {
    return const_iterator(new TQmLinkListReverseIter<T>(Self().end()));
  }
  iterator REnd() override { return iterator(new TQmLinkListReverseIter<T>(mList.begin())); }
  const_iterator REnd() const override {
    return const_iterator(new TQmLinkListReverseIter<T>(Self().begin()));
  }

  bool Insert(const iterator& position, const T& value) override {
    // The new node goes before the position, which still stands on its old element; at End() this
    // appends.
    mList.insert(Node(position), value);
    return true;
  }
  bool IsEmpty() const override { return mList.empty(); }
  bool PushBack(const T& value) override {
    mList.push_back(value);
    return true;
  }
  bool PushFront(const T& value) override {
    mList.push_front(value);
    return true;
  }
  bool PopBack() override {
    // Popping an empty std::list is undefined, hence the test first.
    if (mList.empty()) return false;
    mList.pop_back();
    return true;
  }
  bool PopFront() override {
    if (mList.empty()) return false;
    mList.pop_front();
    return true;
  }
  bool Erase(const iterator& position) override {
    // The caller's handle still holds the erased node afterwards, so a walk that erases must step
    // a copy onwards beforehand. End() is not a valid argument.
    mList.erase(Node(position));
    return true;
  }
  bool Clear() override {
    mList.clear();
    return true;
  }
  // The tag picks an overload at compile time. The sorting one is then never instantiated for a
  // type without less-than; a plain if would compile both branches and fail.
  bool Sort() override { return SortIf(detail::THasLess<T>()); }
  int Size() const override { return static_cast<int>(mList.size()); }
  bool IsRandomAccess() const override { return false; }
  // The nodes themselves, for walks that should not make an iterator object.
  std::list<T>& GetList() { return mList; }
  const std::list<T>& GetList() const { return mList; }

 private:
  // Const iterators wrap the same node type; the const handle guards them.
  std::list<T>& Self() const { return const_cast<std::list<T>&>(mList); }
  // Works only for a forward iterator that holds data: an empty handle gives null here, and a
  // reverse one is another class.
  static typename std::list<T>::iterator Node(const iterator& position) {
    return static_cast<TQmLinkListIter<T>*>(position.GetData())->mNode;
  }
  bool SortIf(std::true_type) {
    mList.sort();  // merge sort: stable
    return true;
  }
  bool SortIf(std::false_type) { return false; }

  std::list<T> mList;
};

}  // namespace LS50
