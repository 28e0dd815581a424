/*
 * Holds one pointer for each thread in a pthread key that the object creates, owns and deletes.
 */
#include "core/base/tls.h"

namespace LS50 {

TQmTLS::TQmTLS() : mKey(new pthread_key_t) { pthread_key_create(mKey, nullptr); }

TQmTLS::~TQmTLS() {
  pthread_key_delete(*mKey);
  delete mKey;
}

void* TQmTLS::GetValue() const { return pthread_getspecific(*mKey); }

void TQmTLS::SetValue(void* value) { pthread_setspecific(*mKey, value); }

}  // namespace LS50
