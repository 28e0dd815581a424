/*
 * Makes a default message on the heap, handed over untyped.
 */
#include "core/script/message.h"

namespace LS50 {

void* TMessage::Create() { return new TMessage(); }

} // namespace LS50
