/*
 * Hands out keys from a queue that is filled by reading the platform and decoding what it returns.
 * The waiting calls go through readOnce, which brings the display up to date before a wait and
 * passes the result to decodeRead. The flag pollsTookInput_ ties the public calls together: poll
 * sets it and the other calls reset it.
 */
#include "console/keyboard.hpp"

#include <cstddef>

#include "console/deadline.hpp"

namespace zemparoline::console {
namespace {

constexpr int kReadsWithoutWaiting = 64;

}  // namespace

std::optional<Key> Keyboard::poll() {
  if (!pollsTookInput_) takeAvailable();
  pollsTookInput_ = true;
  return takeFront();
}

std::optional<Key> Keyboard::next() {
  pollsTookInput_ = false;
  while (queue_.empty()) {
    if (readOnce(std::nullopt) == InputStatus::EndOfInput) break;
  }
  return takeFront();
}

void Keyboard::waitForNewKey(std::optional<MonotonicTime> deadline) {
  pollsTookInput_ = false;
  // Keys typed before the call are waiting even when they have not been read yet: all of them.
  takeQueued();
  // A rise above this count marks a new key, so the older keys stay queued in front of it.
  const std::size_t waitingBefore = queue_.size();
  while (queue_.size() == waitingBefore) {
    if (deadline && platform_.monotonicNow() >= *deadline) return;
    const InputStatus status = readOnce(deadline);
    // A modifier pressed alone ends the wait and leaves nothing in the queue.
    if (status == InputStatus::EndOfInput || status == InputStatus::ModifierPressed) return;
  }
}

void Keyboard::discardUntil(MonotonicTime deadline) {
  pollsTookInput_ = false;
  discardWaiting();
  while (platform_.monotonicNow() < deadline) {
    const InputStatus status = readOnce(deadline);
    queue_.clear();
    if (status == InputStatus::EndOfInput) break;
  }
  discardWaiting();
}

InputStatus Keyboard::readOnce(std::optional<MonotonicTime> deadline) {
  const std::optional<MonotonicTime> until = earliest(deadline, decoder_.settleDeadline());
  // A deadline that is already reached means no wait, so the polling reads do not redraw the
  // screen.
  if (!until || *until > platform_.monotonicNow()) platform_.present(screen_);
  buffer_.clear();
  const InputStatus status = platform_.readInput(buffer_, until);
  decodeRead(status);
  return status;
}

void Keyboard::decodeRead(InputStatus status) {
  const MonotonicTime now = platform_.monotonicNow();
  // Bytes just read join the waiting ones before settle checks the timeout; in the other order a
  // waiting Esc could become a key although its rest is already here.
  if (status == InputStatus::Bytes) decoder_.feed(buffer_, now, queue_);
  if (status == InputStatus::EndOfInput) decoder_.finish(queue_);
  decoder_.settle(now, queue_);
}

void Keyboard::takeAvailable() {
  for (int read = 0; read < kReadsWithoutWaiting; ++read) {
    const InputStatus status = readOnce(platform_.monotonicNow());
    if (status != InputStatus::Bytes && status != InputStatus::ModifierPressed) return;
  }
}

void Keyboard::takeQueued() {
  buffer_.clear();
  decodeRead(platform_.readQueued(buffer_));
}

std::optional<Key> Keyboard::takeFront() {
  if (queue_.empty()) return std::nullopt;
  const Key key = queue_.front();
  queue_.pop_front();
  return key;
}

void Keyboard::discardWaiting() {
  queue_.clear();
  decoder_.clear();
}

}  // namespace zemparoline::console
