/*
 * Keeps one pump per thread; installing swaps it in and hands back the previous one.
 */
#include "platform/message_pump.h"

#include <utility>

namespace platform {

namespace internal {
constinit thread_local MessagePump* installed_message_pump = nullptr;
}

MessagePump* InstallMessagePump(MessagePump* pump) {
  return std::exchange(internal::installed_message_pump, pump);
}

}  // namespace platform
