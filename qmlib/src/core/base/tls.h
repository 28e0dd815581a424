#pragma once

#include <pthread.h>

namespace LS50 {

// One pointer-sized value per thread. A thread that never set its value
// reads null. The key is created with no destructor: the stored values are
// never owned by the slot.
class TQmTLS {
 public:
  TQmTLS();
  virtual ~TQmTLS();
  TQmTLS(const TQmTLS&) = delete;
  TQmTLS& operator=(const TQmTLS&) = delete;

  void* GetValue() const;
  void SetValue(void* value);

 private:
  pthread_key_t* mKey;
};

}  // namespace LS50
