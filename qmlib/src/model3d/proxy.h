#pragma once
// The base of the assets that stand for a model or an animation of a model
// file that is still loading: it holds the file and, once found, the real
// asset. The proxy's own name is the whole "file<name>" it was asked for.

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"

namespace LS50 {

class TContainerFile;

template <class T>
class TProxy : public T {
 public:
  TProxy(const boost::shared_ptr<TContainerFile>& container, const str& fullName)
      : T(fullName), mContainer(container) {}
  ~TProxy() override {
    mReal.reset();
    mContainer.reset();
  }

 protected:
  boost::shared_ptr<TContainerFile> mContainer;
  boost::shared_ptr<T> mReal;
};

}  // namespace LS50
