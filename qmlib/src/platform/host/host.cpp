/*
 * Publishes one host pointer atomically, so a thread that reads it also sees the host's earlier
 * set-up.
 */
#include "platform/host/host.h"

#include <atomic>

namespace LS50 {
namespace host {

namespace {
std::atomic<THost*> gHost{nullptr};
}

THost* GetHost() { return gHost.load(std::memory_order_acquire); }

THost* SetHost(THost* host) { return gHost.exchange(host, std::memory_order_acq_rel); }

}  // namespace host
}  // namespace LS50
