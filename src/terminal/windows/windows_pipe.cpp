/*
 * Moves input from a blocking read on its own thread into a bounded buffer, which take empties in
 * portions. Both sides share the channel and change its bytes under the mutex. The event tells the
 * taker that something is there; the condition variable tells the reader that room was made.
 */
#include "terminal/windows/windows_pipe.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace zemparoline::terminal::windows {

PipeReader::Channel::Channel() : arrived(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

PipeReader::Channel::~Channel() {
  if (arrived != nullptr) CloseHandle(arrived);
}

std::optional<PipeReader> PipeReader::start(HANDLE input) {
  auto channel = std::make_shared<Channel>();
  if (channel->arrived == nullptr) return std::nullopt;
  auto reading = std::make_unique<Reading>(Reading{input, channel});
  const HANDLE thread = CreateThread(nullptr, 0, readUntilEnd, reading.get(), 0, nullptr);
  if (thread == nullptr) return std::nullopt;
  reading.release();  // the thread's now
  CloseHandle(thread);
  return PipeReader(std::move(channel));
}

bool PipeReader::take(std::string& bytes, std::size_t most) {
  const std::lock_guard<std::mutex> lock(channel_->mutex);
  const std::size_t count = std::min(channel_->bytes.size(), most);
  bytes.append(channel_->bytes, 0, count);
  channel_->bytes.erase(0, count);
  channel_->taken.notify_one();
  const bool allTaken = channel_->bytes.empty();
  // With 5000 bytes waiting, a take of 4096 leaves 904 and the event set, so the next wait returns
  // at once. After the end it stays set for good.
  if (!channel_->ended && allTaken) ResetEvent(channel_->arrived);
  return channel_->ended && allTaken;
}

DWORD WINAPI PipeReader::readUntilEnd(void* reading) {
  const std::unique_ptr<Reading> owned(static_cast<Reading*>(reading));
  const HANDLE input = owned->input;
  const std::shared_ptr<Channel> channel = owned->channel;
  std::array<char, 4096> buffer{};
  for (;;) {
    DWORD count = 0;
    const bool read =
        ReadFile(input, buffer.data(), static_cast<DWORD>(buffer.size()), &count, nullptr) != 0;
    // The end of a file reads as nothing; that of a pipe fails, or under wine reads as nothing.
    std::unique_lock<std::mutex> lock(channel->mutex);
    // The wait gives up the mutex, so take can run meanwhile. The limit is checked before the
    // append, so one read may pass it: 65535 waiting bytes can become 69631.
    channel->taken.wait(lock, [&] { return channel->bytes.size() < kMostWaiting; });
    if (!read || count == 0) {
      channel->ended = true;
      SetEvent(channel->arrived);
      return 0;
    }
    channel->bytes.append(buffer.data(), count);
    SetEvent(channel->arrived);
  }
}

}  // namespace zemparoline::terminal::windows
