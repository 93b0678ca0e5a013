/*
 * Gathers input on a thread of its own and hands over everything read so far at each take. The
 * thread appends and sets the event under the mutex, and take empties and resets under the same
 * one, so no arrival is lost between the two. The first failed or empty read ends the thread.
 */
#include "terminal/windows_pipe.hpp"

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
  // Closing the handle does not stop the thread, which runs on with its own share of the channel.
  CloseHandle(thread);
  return PipeReader(std::move(channel));
}

bool PipeReader::take(std::string& bytes) {
  const std::lock_guard<std::mutex> lock(channel_->mutex);
  bytes += channel_->bytes;
  channel_->bytes.clear();
  if (!channel_->ended) ResetEvent(channel_->arrived);
  // True can come together with the last bytes, so the caller has to use them before it stops.
  return channel_->ended;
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
    const std::lock_guard<std::mutex> lock(channel->mutex);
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
