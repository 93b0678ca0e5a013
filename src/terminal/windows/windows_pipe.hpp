#pragma once

#include <windows.h>

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace zemparoline::terminal::windows {

// Standard input that is not a console (a pipe, a file), read on a thread of its own: the read
// of a pipe cannot wait with a deadline, a wait for an event can.
class PipeReader {
 public:
  // Starts reading; nothing when the system would not give the event or the thread, and then
  // GetLastError() tells why.
  [[nodiscard]] static std::optional<PipeReader> start(HANDLE input);

  // Signalled while bytes or the end are there to be taken.
  [[nodiscard]] HANDLE arrived() const { return channel_->arrived; }
  // Appends the bytes that have arrived, at most `most` of them (kMostPerTake: as one read of a
  // pipe gives); true once the input has ended and all is taken.
  bool take(std::string& bytes, std::size_t most = kMostPerTake);

  static constexpr std::size_t kMostPerTake = 4096;
  // The reading thread waits while this much is untaken, as a writer waits on a full pipe: an
  // endless writer neither fills the memory nor hands over more than the program asks for.
  static constexpr std::size_t kMostWaiting = 64 * 1024;

 private:
  struct Channel {
    Channel();
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;
    ~Channel();

    std::mutex mutex;
    std::condition_variable taken;
    std::string bytes;
    bool ended = false;
    HANDLE arrived = nullptr;  // reset by the taker, under the mutex
  };

  // What the reading thread is given, and owns.
  struct Reading {
    HANDLE input;
    std::shared_ptr<Channel> channel;
  };

  explicit PipeReader(std::shared_ptr<Channel> channel) : channel_(std::move(channel)) {}

  static DWORD WINAPI readUntilEnd(void* reading);

  // Shared with the reading thread, which may still wait in a read when the program ends.
  std::shared_ptr<Channel> channel_;
};

}  // namespace zemparoline::terminal::windows
