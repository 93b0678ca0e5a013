"""The mutants that tools/mutate makes: only in code, each of its kind, each one token."""

import importlib.machinery
import importlib.util
import sys
import tempfile
import unittest
from pathlib import Path

TOOL = Path(__file__).resolve().parents[2] / "tools" / "mutate"
loader = importlib.machinery.SourceFileLoader("mutate", str(TOOL))
definition = importlib.util.spec_from_loader("mutate", loader)
mutate = importlib.util.module_from_spec(definition)
loader.exec_module(mutate)

CPP = r'''#include <array>
#define LIMIT 10 // a < b
// if (a < b && c) return 1;
/* x == y */
constexpr std::array<int, 3> kTable = {
    {1, 2},
    {3, 4},
};
const char* text = "a < b || c == 2";
int f(int a, int b) {
  if (a < b && b != 7) return 1'000;
  count(a);
  return R"(x > y)"[0] == 'x';
}
'''

JS = '''// a === b
export function g(a, b) {
  const text = `a < b ${1}`;
  if (a === b || a > 2) return 'x == y';
  note(a);
  return [1, 2];
}
'''


def mutants(text, suffix):
    with tempfile.TemporaryDirectory() as folder:
        path = Path(folder) / ("source" + suffix)
        path.write_text(text)
        return mutate.mutants_of(path, path.name, set(mutate.KINDS))


def changes(found, kind):
    return sorted((m.line, m.original, m.replacement) for m in found if m.kind == kind)


class CppMutants(unittest.TestCase):
    def setUp(self):
        self.found = mutants(CPP, ".cpp")

    def test_nothing_in_comments_strings_or_preprocessor_lines(self):
        self.assertTrue(all(m.line >= 5 for m in self.found), [m.describe() for m in self.found])
        lines = CPP.splitlines()
        for m in self.found:
            self.assertNotIn(lines[m.line - 1].strip()[:1], ("/", "#"), m.describe())
        self.assertFalse([m for m in self.found if m.line == 9], "a string was mutated")

    def test_comparisons_flip_but_templates_do_not(self):
        self.assertEqual(changes(self.found, "compare"),
                         [(11, "!=", "=="), (11, "<", "<="), (13, "==", "!=")])

    def test_logic_swaps(self):
        self.assertEqual(changes(self.found, "logic"), [(11, "&&", "||")])

    def test_literals_step_by_one_except_separated_digits(self):
        literals = changes(self.found, "literal")
        self.assertIn((6, "1", "2"), literals)
        self.assertIn((6, "1", "0"), literals)
        self.assertIn((11, "7", "8"), literals)
        self.assertFalse([c for c in literals if c[1] in ("000", "1'000")])

    def test_statements_with_effects_drop(self):
        dropped = [line for line, _, _ in changes(self.found, "drop")]
        self.assertIn(12, dropped)
        self.assertIn(11, dropped)

    def test_rows_found_by_their_key_exchange_their_values(self):
        swaps = [m for m in self.found if m.kind == "swap"]
        self.assertEqual(len(swaps), 1)
        swapped = CPP[:swaps[0].start] + swaps[0].replacement + CPP[swaps[0].end:]
        self.assertIn("    {1, 4},\n    {3, 2},\n", swapped)

    def test_characters_strings_and_leading_equal_items_make_keys_too(self):
        source = ("constexpr Row kRows[] = {\n    {'a', \"x\"},\n    {'b', \"y\"},\n};\n"
                  "constexpr Form kForms[] = {\n    {Kind::A, 'p', 1},  // p\n"
                  "    {Kind::A, 'q', 2},  // q\n};\n")
        swapped = [source[:m.start] + m.replacement + source[m.end:]
                   for m in mutants(source, ".cpp") if m.kind == "swap"]
        self.assertEqual(len(swapped), 2)
        self.assertIn("    {'a', \"y\"},\n    {'b', \"x\"},\n", swapped[0])
        self.assertIn("    {Kind::A, 'p', 2},  // p\n    {Kind::A, 'q', 1},  // q\n", swapped[1])

    def test_rows_without_a_key_exchange_places(self):
        found = mutants("int t[][2] = {\n    {a, 2},\n    {b, 4},\n};\n", ".cpp")
        swap = [m for m in found if m.kind == "swap"][0]
        self.assertEqual(swap.replacement, "    {b, 4},\n    {a, 2},")


class EarlierRuns(unittest.TestCase):
    def test_survivors_are_read_from_a_finished_or_unfinished_run(self):
        log = ("[1/3] killed: a.cpp:1: compare: `<` -> `<=`\n"
               "[2/3] survived: a.cpp:2: literal: `1` -> `2`\n"
               "\nSURVIVED b.mjs:3: drop: `f();` -> `(nothing)`\n"
               "tools/mutate: 1 killed, 2 survived, 0 not viable; score 33.3 %\n")
        self.assertEqual(mutate.survivors_in(log), {"a.cpp:2: literal: `1` -> `2`",
                                                    "b.mjs:3: drop: `f();` -> `(nothing)`"})


class JavaScriptMutants(unittest.TestCase):
    def setUp(self):
        self.found = mutants(JS, ".mjs")

    def test_strict_comparisons_and_template_strings(self):
        self.assertEqual(changes(self.found, "compare"), [(4, "===", "!=="), (4, ">", ">=")])
        self.assertFalse([m for m in self.found if m.line == 3 and m.kind != "drop"])

    def test_calls_drop(self):
        self.assertIn(5, [line for line, _, _ in changes(self.found, "drop")])


if __name__ == "__main__":
    sys.exit(unittest.main())
