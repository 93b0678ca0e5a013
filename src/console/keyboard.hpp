#pragma once

#include <deque>
#include <optional>
#include <string>

#include "console/key_decoder.hpp"
#include "console/keys.hpp"
#include "console/platform.hpp"
#include "console/screen.hpp"

namespace zemparoline::console {

// The keyboard queue, filled from the platform's input through the key decoder. Before it
// waits for input it brings the user's view of the screen up to date.
class Keyboard {
 public:
  Keyboard(Platform& platform, const Screen& screen) : platform_(platform), screen_(screen) {}

  void setLineFeedIsEnter(bool lineFeedIsEnter) { decoder_.setLineFeedIsEnter(lineFeedIsEnter); }

  // The oldest key; never waits. The first poll after any other call takes in what has arrived,
  // the polls after it only take what is queued: emptying the queue by polling ends, even while
  // an endless writer keeps sending.
  [[nodiscard]] std::optional<Key> poll();
  // The oldest key, waiting as long as it takes; nothing once the input has ended.
  [[nodiscard]] std::optional<Key> next();
  // Returns when a key arrives that was not waiting at the call, which stays queued, when a
  // modifier is pressed alone after the call, when the deadline passes, or when the input has
  // ended.
  void waitForNewKey(std::optional<MonotonicTime> deadline);
  // Drops every key that arrives until the deadline, and those already waiting.
  void discardUntil(MonotonicTime deadline);

 private:
  // One read of the platform, waiting at most until the deadline or until the bytes of an
  // unfinished key stand alone.
  InputStatus readOnce(std::optional<MonotonicTime> deadline);
  // Turns what a read of the platform left in the buffer, and its status, into queued keys.
  void decodeRead(InputStatus status);
  // Reads what has arrived without waiting; stops after a bounded number of reads, so that an
  // endless stream cannot keep it here.
  void takeAvailable();
  // Takes all the input queued now, however much.
  void takeQueued();
  // The oldest key, taken out of the queue; nothing when the queue is empty.
  std::optional<Key> takeFront();
  void discardWaiting();

  Platform& platform_;
  const Screen& screen_;
  KeyDecoder decoder_;
  std::deque<Key> queue_;
  std::string buffer_;
  bool pollsTookInput_ = false;
};

}  // namespace zemparoline::console
