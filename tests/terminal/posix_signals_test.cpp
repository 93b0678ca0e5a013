/*
 * Checks how a run of signals, in order of arrival, folds into one SignalActions: an ending
 * signal, or a mix of retaking the terminal, stopping and redrawing. The first tests fold signal
 * numbers directly with withSignal; the later ones send them through recordSignal and a SignalPipe
 * and expect take to give the same fold.
 */
#include "terminal/posix/posix_signals.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace zemparoline::terminal {
namespace {

// Starts from no actions and feeds each result into the next step, so order matters: SIGTSTP sets
// stop, and a SIGCONT after it clears stop and sets retakeTerminal.
SignalActions afterSignals(std::initializer_list<int> signalNumbers) {
  SignalActions actions;
  for (const int signalNumber : signalNumbers) actions = withSignal(actions, signalNumber);
  return actions;
}

// The initializer_list only views its numbers. They live as long as the plain array of cases
// initialised in place; cases copied into a vector would be left with dangling lists.
struct OrderCase {
  std::string name;
  std::initializer_list<int> arrived;
  SignalActions expected;
};

TEST(SignalActions, FollowTheOrderOfArrival) {
  // The values stand for endingSignal, retakeTerminal, stop and redraw. An ending signal leaves
  // the other three false, even when a stop or resize came before it.
  const SignalActions redraw{0, false, false, true};
  const SignalActions stop{0, false, true, true};
  const SignalActions retake{0, true, false, true};
  const SignalActions retakeThenStop{0, true, true, true};
  const OrderCase cases[] = {
      {"nothing", {}, SignalActions{}},
      {"resizes", {SIGWINCH, SIGWINCH, SIGWINCH}, redraw},
      {"a stop", {SIGTSTP}, stop},
      {"a continue cancels the stop before it", {SIGTSTP, SIGCONT}, retake},
      {"a stop after a continue stands", {SIGCONT, SIGTSTP}, retakeThenStop},
      {"the last stop counts", {SIGTSTP, SIGCONT, SIGTSTP}, retakeThenStop},
      {"a continue among resizes", {SIGWINCH, SIGTSTP, SIGWINCH, SIGCONT}, retake},
      {"an end after a stop", {SIGTSTP, SIGTERM}, SignalActions{SIGTERM, false, false, false}},
      {"the first end counts",
       {SIGWINCH, SIGHUP, SIGTERM, SIGCONT},
       SignalActions{SIGHUP, false, false, false}},
      {"Ctrl+C from outside", {SIGINT}, SignalActions{SIGINT, false, false, false}},
      {"a quit", {SIGQUIT}, SignalActions{SIGQUIT, false, false, false}},
      {"a number no handler records", {SIGCHLD, SIGURG, 200}, SignalActions{}},
  };
  for (const OrderCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    const SignalActions actual = afterSignals(testCase.arrived);
    EXPECT_EQ(actual.endingSignal, testCase.expected.endingSignal);
    EXPECT_EQ(actual.retakeTerminal, testCase.expected.retakeTerminal);
    EXPECT_EQ(actual.stop, testCase.expected.stop);
    EXPECT_EQ(actual.redraw, testCase.expected.redraw);
  }
}

// Every signal whose default ends the process ends it through the loop, which hands the terminal
// back first: none may end it behind the loop's back.
TEST(SignalActions, EverySignalThatWouldEndTheProgramEndsItThroughTheLoop) {
  std::vector<int> ending = {SIGTERM, SIGHUP,  SIGQUIT,   SIGINT,    SIGUSR1,      SIGUSR2,
                             SIGALRM, SIGTRAP, SIGPROF,   SIGVTALRM, SIGXCPU,      SIGXFSZ,
                             SIGIO,   SIGPWR,  SIGSTKFLT, SIGRTMIN,  SIGRTMIN + 1, SIGRTMAX};
  for (const int signalNumber : ending) {
    // The resize before must not hide the end, and the SIGTERM after must not replace it:
    // SIGWINCH, SIGALRM, SIGTERM gives SIGALRM.
    EXPECT_EQ(afterSignals({SIGWINCH, signalNumber, SIGTERM}).endingSignal, signalNumber)
        << signalNumber;
  }
  for (const int signalNumber : {SIGWINCH, SIGTSTP, SIGCONT, SIGCHLD, SIGURG}) {
    EXPECT_EQ(afterSignals({signalNumber}).endingSignal, 0) << signalNumber;
  }
}

// The handler's records reach the loop through the pipe in the order of arrival.
TEST(SignalPipe, KeepsTheOrderOfTheRecords) {
  // recordSignal is given no pipe, so the pipe has to exist before the first record.
  const SignalPipe pipe;
  ASSERT_GE(pipe.readEnd(), 0);
  // Nothing is recorded yet: take must return at once with no actions, not wait.
  EXPECT_EQ(pipe.take(), SignalActions{});

  recordSignal(SIGTSTP);
  recordSignal(SIGCONT);
  EXPECT_EQ(pipe.take(), afterSignals({SIGTSTP, SIGCONT}));
  EXPECT_FALSE(afterSignals({SIGTSTP, SIGCONT}).stop);

  recordSignal(SIGCONT);
  recordSignal(SIGTSTP);
  EXPECT_TRUE(pipe.take().stop);
  EXPECT_EQ(pipe.take(), SignalActions{}) << "a take empties the pipe";
}

// A storm larger than one read of the pipe loses neither its order nor its end.
TEST(SignalPipe, TakesAStormWhole) {
  const SignalPipe pipe;
  for (int resize = 0; resize < 500; ++resize) recordSignal(SIGWINCH);
  recordSignal(SIGTSTP);
  recordSignal(SIGCONT);
  // One take must drain all 502 records. Ending early would miss the final SIGCONT, leaving
  // retakeTerminal false.
  const SignalActions actions = pipe.take();
  EXPECT_TRUE(actions.redraw);
  EXPECT_TRUE(actions.retakeTerminal);
  EXPECT_FALSE(actions.stop);
}

}  // namespace
}  // namespace zemparoline::terminal
