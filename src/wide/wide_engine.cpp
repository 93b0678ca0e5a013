#include "wide/wide_engine.hpp"

namespace zemparoline::wide {

void WideEngine::run(const PuzzleInput&) {
  console_.endProgram();
}

}  // namespace zemparoline::wide
