#pragma once

#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>

namespace LS50 {

// The engine's list interface over an element type held by value. Code that
// owns a list picks the implementation (TQmLinkList or TQmVectorList); code
// that walks or edits it sees only this. Mutators answer false when the
// implementation refuses the operation, and then change nothing. Positions
// passed in are trusted to be this list's own forward iterators.
// Every iterator is a heap object behind a value handle: one interface over
// two containers at the price of an allocation per iterator.
template <class T>
class TQmList {
 public:
  // One position and one direction.
  class TIteratorData {
   public:
    virtual TIteratorData* Clone() const = 0;
    virtual ~TIteratorData() = default;
    virtual T& Get() = 0;
    virtual const T& Get() const = 0;
    virtual TIteratorData* Next() = 0;
    virtual TIteratorData* Prev() = 0;
    // Both must be of the same kind.
    virtual bool Equals(const TIteratorData* other) const = 0;
  };

  // Value handle on an iterator object; kConst handles give const elements.
  template <bool kConst>
  class THandle {
   public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using reference = typename std::conditional<kConst, const T&, T&>::type;
    using pointer = typename std::conditional<kConst, const T*, T*>::type;

    THandle() : mData(nullptr) {}
    explicit THandle(TIteratorData* data) : mData(data) {}
    THandle(const THandle& other) : mData(other.mData ? other.mData->Clone() : nullptr) {}
    THandle(THandle&& other) noexcept : mData(other.mData) { other.mData = nullptr; }
    ~THandle() { delete mData; }
    THandle& operator=(const THandle& other) {
      // Self-assignment would clone the data it has just deleted.
      if (this != &other) {
        delete mData;
        mData = other.mData ? other.mData->Clone() : nullptr;
      }
      return *this;
    }
    THandle& operator=(THandle&& other) noexcept {
      std::swap(mData, other.mData);
      return *this;
    }

    reference operator*() const { return mData->Get(); }
    pointer operator->() const { return &mData->Get(); }
    THandle& operator++() {
      mData->Next();
      return *this;
    }
    THandle operator++(int) {
      THandle before(*this);
      mData->Next();
      return before;
    }
    THandle& operator--() {
      mData->Prev();
      return *this;
    }
    bool operator==(const THandle& other) const {
      // An empty handle has no data to ask: comparing through it would call through null.
      if (!mData || !other.mData) return mData == other.mData;
      return mData->Equals(other.mData);
    }
    bool operator!=(const THandle& other) const { return !(*this == other); }

    TIteratorData* GetData() const { return mData; }

   private:
    TIteratorData* mData;
  };
  typedef THandle<false> iterator;
  typedef THandle<true> const_iterator;

  virtual T& Front() {
    iterator it = Begin();
    return *it;
  }
  virtual T& Back() {
    iterator it = End();
    --it;
    return *it;
  }
  virtual iterator Begin() = 0;
  virtual const_iterator Begin() const = 0;
  virtual iterator End() = 0;
  virtual const_iterator End() const = 0;
  virtual iterator RBegin() = 0;
  virtual const_iterator RBegin() const = 0;
  virtual iterator REnd() = 0;
  virtual const_iterator REnd() const = 0;
  // Inserts before the position.
  virtual bool Insert(const iterator& position, const T& value) = 0;
  virtual bool IsEmpty() const = 0;
  virtual bool PushBack(const T& value) = 0;
  virtual bool PushFront(const T& value) = 0;
  // The pops answer false on an empty list.
  virtual bool PopBack() = 0;
  virtual bool PopFront() = 0;
  // The position is invalid afterwards.
  virtual bool Erase(const iterator& position) = 0;
  virtual bool Clear() = 0;
  // Ascending by the element's less-than; stable.
  virtual bool Sort() = 0;
  // Pushes each element of the other list; false at the first refusal (the
  // elements pushed so far stay).
  virtual bool Append(const TQmList& other) {
    for (const_iterator it = other.Begin(), end = other.End(); it != end; ++it)
      if (!PushBack(*it)) return false;
    return true;
  }
  virtual int Size() const = 0;
  virtual bool IsRandomAccess() const = 0;
  virtual ~TQmList() = default;
};

namespace detail {
// Whether a < b compiles for T. A class template's virtual Sort is built for every element
// type, ordered or not (mesh data has no order), so lists of unordered types refuse Sort.
template <class T, class = void>
struct THasLess : std::false_type {};
template <class T>
struct THasLess<T, decltype(void(std::declval<const T&>() < std::declval<const T&>()))>
    : std::true_type {};
}  // namespace detail

}  // namespace LS50
