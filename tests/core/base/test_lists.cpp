/*
 * Runs one shared set of tests over TQmLinkList<int> and TQmVectorList<int>, then checks where the
 * two differ: the link list sorts and edits its front, while the vector list refuses both but
 * reports random access. Walk and Items copy a list into a std::vector through the TQmList
 * interface, so content and order are compared in one step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/base/qm_link_list.h"
#include "core/base/qm_vector_list.h"

using LS50::TQmLinkList;
using LS50::TQmList;

namespace {

// T cannot be deduced from a nested iterator type, so callers name it, as in Walk<int>. Reverse
// ranges work too, since they also advance with ++.
template <class T>
std::vector<T> Walk(typename TQmList<T>::const_iterator from, typename TQmList<T>::const_iterator to) {
  std::vector<T> out;
  for (; from != to; ++from) out.push_back(*from);
  return out;
}

template <class T>
std::vector<T> Items(const TQmList<T>& list) {
  return Walk<T>(list.Begin(), list.End());
}

template <class List>
class ListContract : public testing::Test {
 protected:
  List list;
  // Appends to what is there: Fill({7}) and then Fill({8, 9}) leave 7, 8, 9.
  void Fill(std::initializer_list<int> values) {
    for (int v : values) list.PushBack(v);
  }
};

using Implementations = testing::Types<TQmLinkList<int>, TQmVectorList<int>>;
TYPED_TEST_SUITE(ListContract, Implementations);

}  // namespace

TYPED_TEST(ListContract, EndsAndReverseWalk) {
  // The fixture is a template base here, so its members are found only through this->.
  EXPECT_TRUE(this->list.IsEmpty());
  EXPECT_TRUE(this->list.Begin() == this->list.End());
  EXPECT_TRUE(this->list.RBegin() == this->list.REnd());
  EXPECT_FALSE(this->list.PopBack());
  EXPECT_EQ(this->list.Size(), 0);

  this->Fill({7});
  // Comparing addresses proves that both calls return a reference to the one element, not a copy.
  EXPECT_EQ(&this->list.Front(), &this->list.Back());
  this->Fill({8, 9});
  EXPECT_EQ(this->list.Front(), 7);
  EXPECT_EQ(this->list.Back(), 9);
  const auto& constList = this->list;
  EXPECT_EQ(Walk<int>(constList.RBegin(), constList.REnd()), (std::vector<int>{9, 8, 7}));
}

TYPED_TEST(ListContract, InsertAndErase) {
  this->Fill({2, 3});
  EXPECT_TRUE(this->list.Insert(this->list.End(), 4));
  EXPECT_TRUE(this->list.Insert(this->list.Begin(), 1));
  // Taken after the two inserts, so no iterator is kept across a change. The list is now 1, 2, 3,
  // 4 and two steps reach the 3.
  auto it = this->list.Begin();
  ++it;
  ++it;
  EXPECT_TRUE(this->list.Insert(it, 25));  // before the 3
  EXPECT_EQ(Items(this->list), (std::vector<int>{1, 2, 25, 3, 4}));
  EXPECT_TRUE(this->list.Erase(this->list.Begin()));
  EXPECT_TRUE(this->list.PopBack());
  EXPECT_EQ(Items(this->list), (std::vector<int>{2, 25, 3}));
}

TYPED_TEST(ListContract, IteratorHandlesAreIndependentAndWorkWithStdFind) {
  this->Fill({10, 20, 30});
  auto first = this->list.Begin();
  auto copy = first;
  ++copy;
  EXPECT_EQ(*first, 10);
  EXPECT_EQ(*copy, 20);
  // The postfix form must hand back the old position, 20, while copy itself moves on to 30.
  auto before = copy++;
  EXPECT_EQ(*before, 20);
  EXPECT_EQ(*copy, 30);
  copy = first;
  EXPECT_EQ(*copy, 10);

  auto found = std::find(this->list.Begin(), this->list.End(), 20);
  ASSERT_TRUE(found != this->list.End());
  *found = 21;
  EXPECT_EQ(Items(this->list), (std::vector<int>{10, 21, 30}));
  EXPECT_TRUE(std::find(this->list.Begin(), this->list.End(), 99) == this->list.End());
}

TYPED_TEST(ListContract, SizeAndClear) {
  for (int i = 0; i < 1000; ++i) this->list.PushBack(i);
  EXPECT_EQ(this->list.Size(), 1000);
  EXPECT_TRUE(this->list.Clear());
  EXPECT_EQ(this->list.Size(), 0);
  EXPECT_TRUE(this->list.IsEmpty());
}

TEST(LinkList, FrontOperationsSortAndStableIterators) {
  TQmLinkList<int> list;
  for (int v : {1, 2, 3}) list.PushBack(v);
  auto second = list.Begin();
  ++second;
  list.Erase(list.Begin());
  EXPECT_EQ(*second, 2);  // other positions survive an erase
  EXPECT_TRUE(list.PushFront(0));
  EXPECT_TRUE(list.PopFront());
  EXPECT_FALSE(list.IsRandomAccess());

  // The copy must own its elements: the 4 pushed onto it may not show up in the source list.
  TQmLinkList<int> copy(list);
  copy.PushBack(4);
  EXPECT_EQ(Items(list), (std::vector<int>{2, 3}));
  EXPECT_EQ(Items(copy), (std::vector<int>{2, 3, 4}));
}

namespace {
struct Layered {
  int layer, id;
  // Compares the layer alone, so {2, 0} and {2, 2} tie and their ids reveal whether a sort kept
  // their order; == looks at both fields, or a swapped tie would go unnoticed.
  bool operator<(const Layered& other) const { return layer < other.layer; }
  bool operator==(const Layered& other) const { return layer == other.layer && id == other.id; }
};
// Has no operator<, yet a list of it must still compile, with Sort returning false at run time.
struct Unordered {
  int value;
};
}  // namespace

TEST(LinkList, SortIsStableAndUnorderedTypesRefuse) {
  TQmLinkList<Layered> list;
  for (Layered l : {Layered{2, 0}, Layered{1, 1}, Layered{2, 2}, Layered{0, 3}}) list.PushBack(l);
  EXPECT_TRUE(list.Sort());
  EXPECT_EQ(Items(list), (std::vector<Layered>{{0, 3}, {1, 1}, {2, 0}, {2, 2}}));

  TQmLinkList<Unordered> plain;
  plain.PushBack({1});
  EXPECT_FALSE(plain.Sort());
}

TEST(LinkList, DestroyingListReleasesSharedElements) {
  auto shared = std::make_shared<int>(5);
  {
    TQmLinkList<std::shared_ptr<int>> list;
    list.PushBack(shared);
    list.PushBack(shared);
    // One reference is held by the local pointer and one by each of the two list elements.
    EXPECT_EQ(shared.use_count(), 3);
  }
  EXPECT_EQ(shared.use_count(), 1);
}

TEST(VectorList, RefusesFrontOperationsAndSortButAppends) {
  TQmVectorList<int> list;
  list.PushBack(5);
  list.PushBack(4);
  EXPECT_FALSE(list.PushFront(1));
  EXPECT_FALSE(list.PopFront());
  EXPECT_FALSE(list.Sort());
  EXPECT_EQ(Items(list), (std::vector<int>{5, 4}));
  EXPECT_TRUE(list.IsRandomAccess());
  EXPECT_TRUE(list.GetFirst() == list.Begin());

  TQmLinkList<int> source;
  for (int v : {1, 2, 3}) source.PushBack(v);
  // The source is the other kind of list, so Append has to work across implementations.
  EXPECT_TRUE(list.Append(source));
  EXPECT_EQ(Items(list), (std::vector<int>{5, 4, 1, 2, 3}));
  EXPECT_EQ(list[2], 1);

  // Appending to a list that refuses pushes stops at once.
  struct Refusing : TQmVectorList<int> {
    // Append adds elements through the virtual PushBack, so this override makes the first push
    // fail; Append then returns false with nothing added.
    bool PushBack(const int&) override { return false; }
  } refusing;
  EXPECT_FALSE(refusing.Append(source));
  EXPECT_TRUE(refusing.IsEmpty());
}
