#include "terminal/windows_pipe.hpp"

#include <array>
#include <thread>

namespace zemparoline::terminal::windows {

PipeReader::Channel::Channel() : arrived(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

PipeReader::Channel::~Channel() {
  if (arrived != nullptr) CloseHandle(arrived);
}

PipeReader::PipeReader(HANDLE input) : channel_(std::make_shared<Channel>()) {
  std::thread(readUntilEnd, input, channel_).detach();
}

bool PipeReader::take(std::string& bytes) {
  const std::lock_guard<std::mutex> lock(channel_->mutex);
  bytes += channel_->bytes;
  channel_->bytes.clear();
  if (!channel_->ended) ResetEvent(channel_->arrived);
  return channel_->ended;
}

void PipeReader::readUntilEnd(HANDLE input, const std::shared_ptr<Channel>& channel) {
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
      return;
    }
    channel->bytes.append(buffer.data(), count);
    SetEvent(channel->arrived);
  }
}

}  // namespace zemparoline::terminal::windows
