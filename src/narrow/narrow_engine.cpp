#include "narrow/narrow_engine.hpp"

namespace zemparoline::narrow {

void NarrowEngine::run(const PuzzleInput&) {
  console_.endProgram();
}

}  // namespace zemparoline::narrow
