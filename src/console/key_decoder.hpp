#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/keys.hpp"
#include "console/platform.hpp"

namespace zemparoline::console {

// How long a lone Esc, or the start of a sequence, waits for the rest before it stands alone.
// Terminals send a key's bytes together, so anything later was typed separately.
inline constexpr std::chrono::milliseconds kEscapeTimeout{25};

// Terminal escape sequences longer than this are not keys; the rest is skipped up to the end
// of the sequence, so that an endless one cannot fill the memory.
inline constexpr std::size_t kLongestSequence = 32;

struct DecodedKey {
  Key key;
  std::size_t length;  // bytes taken from the front
};

// The key at the front of `bytes`. Nothing while the bytes may still grow into a longer key;
// with `complete`, no more bytes follow, and every non-empty text gives a key.
[[nodiscard]] std::optional<DecodedKey> decodeFront(std::string_view bytes, bool complete,
                                                    bool lineFeedIsEnter);

// Turns the bytes from the terminal into keys, remembering a key whose bytes are not all
// there yet. What it gives depends only on the bytes and on when they arrived.
class KeyDecoder {
 public:
  // On a pipe a line feed, or a carriage return with a line feed, is Enter.
  void setLineFeedIsEnter(bool lineFeedIsEnter) { lineFeedIsEnter_ = lineFeedIsEnter; }

  // Bytes that arrived at `now`; the keys they complete go to the back of `keys`.
  void feed(std::string_view bytes, MonotonicTime now, std::deque<Key>& keys);
  // Once nothing has followed for the timeout, the bytes waiting stand alone as keys.
  void settle(MonotonicTime now, std::deque<Key>& keys);
  // No more bytes will come: whatever waits becomes keys.
  void finish(std::deque<Key>& keys);
  // Forgets the bytes of a key not yet complete.
  void clear();

  // When the bytes waiting will stand alone, if any wait.
  [[nodiscard]] std::optional<MonotonicTime> settleDeadline() const;

 private:
  void feedByte(char byte, std::deque<Key>& keys);
  bool skipsInsideLongSequence(char byte);
  void decodePending(bool complete, std::deque<Key>& keys);
  void emit(Key key, std::string_view bytes, std::deque<Key>& keys);

  std::string pending_;
  MonotonicTime lastArrival_{};
  bool lineFeedIsEnter_ = false;
  bool afterCarriageReturn_ = false;
  bool insideLongSequence_ = false;
};

}  // namespace zemparoline::console
