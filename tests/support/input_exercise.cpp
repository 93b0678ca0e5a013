#include "support/input_exercise.hpp"

#include <chrono>
#include <deque>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "console/key_decoder.hpp"
#include "console/line_editor.hpp"
#include "console/screen.hpp"
#include "support/scripted_platform.hpp"

namespace zemparoline::testing {
namespace {

using std::chrono::milliseconds;

struct Chunk {
  std::string_view bytes;
  milliseconds delay;
};

// Each read starts with a control byte: its low four bits give the length (1 to 16), its high
// four bits the delay after the previous read in steps of 4 ms, so that reads come both inside
// and past the Esc timeout.
std::vector<Chunk> chunksOf(std::span<const std::uint8_t> data) {
  std::vector<Chunk> chunks;
  std::size_t index = 0;
  while (index < data.size()) {
    const std::uint8_t control = data[index++];
    const std::size_t length = std::min<std::size_t>((control & 0x0fU) + 1U, data.size() - index);
    const auto* const start = reinterpret_cast<const char*>(data.data() + index);
    chunks.push_back(Chunk{std::string_view(start, length), milliseconds((control >> 4) * 4)});
    index += length;
  }
  return chunks;
}

std::optional<std::string> checkScreen(const console::Screen& screen) {
  if (screen.row() < 1 || screen.row() > console::kScreenRows || screen.column() < 1 ||
      screen.column() > console::kScreenColumns) {
    return "cursor off the screen";
  }
  return std::nullopt;
}

std::optional<std::string> checkEditor(const console::LineEditor& editor,
                                       const console::Screen& screen) {
  if (editor.text().size() > console::kLongestLine) return "line past 255 characters";
  if (editor.editPosition() > editor.text().size()) return "edit position past the line";
  return checkScreen(screen);
}

// The decoder and the editor alone, key by key.
std::optional<std::string> exerciseEditor(const std::vector<Chunk>& chunks, bool lineFeedIsEnter) {
  console::Screen screen;
  console::KeyDecoder decoder;
  decoder.setLineFeedIsEnter(lineFeedIsEnter);
  std::deque<console::Key> keys;
  std::optional<console::LineEditor> editor(std::in_place, screen);
  console::MonotonicTime now{};

  const auto applyKeys = [&]() -> std::optional<std::string> {
    while (!keys.empty()) {
      const console::EditOutcome outcome = editor->apply(keys.front());
      keys.pop_front();
      if (auto broken = checkEditor(*editor, screen)) return broken;
      if (outcome == console::EditOutcome::Entered) {
        const std::optional<std::string> item = console::lineItem(editor->text());
        if (item && item->size() > console::kLongestLine) return "item past 255 characters";
      }
      if (outcome == console::EditOutcome::Entered || outcome == console::EditOutcome::Break) {
        editor.emplace(screen);
      }
    }
    return std::nullopt;
  };

  for (const Chunk& chunk : chunks) {
    now += chunk.delay;
    decoder.feed(chunk.bytes, now, keys);
    decoder.settle(now, keys);
    if (auto broken = applyKeys()) return broken;
  }
  decoder.finish(keys);
  if (decoder.settleDeadline()) return "bytes left over after the end of the input";
  return applyKeys();
}

// The console's line input until the program ends, which a finite input always reaches.
std::optional<std::string> exerciseLineInput(const std::vector<Chunk>& chunks,
                                             bool lineFeedIsEnter) {
  ScriptedPlatform platform(!lineFeedIsEnter);
  for (const Chunk& chunk : chunks) platform.type(chunk.bytes, chunk.delay);
  console::Console console(platform);
  try {
    for (;;) {
      if (console.readLine().size() > console::kLongestLine) return "item past 255 characters";
      if (auto broken = checkScreen(console.screen())) return broken;
    }
  } catch (const ProgramEnded& ended) {
    if (ended.status != 0 && ended.status != 1) return "unexpected exit status";
    if (platform.inputLeft() && ended.status == 1) return "input ended early";
  }
  return checkScreen(console.screen());
}

// The timed wait, then the queue emptied as the program does it at the end of a run. Every
// key takes at least one byte, so the queue empties within that many calls.
std::optional<std::string> exerciseWaitAndQueue(const std::vector<Chunk>& chunks,
                                                std::size_t byteCount, std::int32_t seconds) {
  ScriptedPlatform platform;
  for (const Chunk& chunk : chunks) platform.type(chunk.bytes, chunk.delay);
  console::Console console(platform);
  console.waitForKey(seconds);
  for (std::size_t call = 0; call <= byteCount + 1; ++call) {
    const std::string key = console.pollKey();
    if (key.empty()) return std::nullopt;
    if (key.size() > 2 || (key.size() == 2 && key[0] != '\0')) return "malformed key text";
  }
  return "the queue did not empty";
}

}  // namespace

std::optional<std::string> exerciseInput(std::span<const std::uint8_t> data) {
  if (data.empty()) return std::nullopt;
  const bool lineFeedIsEnter = (data[0] & 1U) != 0;
  const auto seconds = static_cast<std::int32_t>((data[0] >> 1) % 4);
  const std::vector<Chunk> chunks = chunksOf(data.subspan(1));
  if (auto broken = exerciseEditor(chunks, lineFeedIsEnter)) return "editor: " + *broken;
  if (auto broken = exerciseLineInput(chunks, lineFeedIsEnter)) return "line input: " + *broken;
  if (auto broken = exerciseWaitAndQueue(chunks, data.size(), seconds)) {
    return "timed wait: " + *broken;
  }
  return std::nullopt;
}

}  // namespace zemparoline::testing
