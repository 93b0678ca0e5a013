# shellcheck shell=bash
# Sourced by the terminal tests: the final screen of the puzzle 3 7 2 9 1 4 to 347, solved
# through a pipe and on a terminal, and the comparison of a screen read back with it.

# The 25 rows, trailing blanks dropped; the elapsed time, the only part that changes from run
# to run, stands as <time>.
solved_screen() {
  cat << 'SCREEN'

 1. BROJ  =     3
 2. BROJ  =     7
 3. BROJ  =     2
 4. BROJ  =     9
 5. BROJ  =     1
 6. BROJ  =     4

 REZULTAT =   347


 3 * 9 = 27
 7 * 2 = 14
 14 - 1 = 13
 27 * 13 = 351
 351 - 4 = 347



                                  T = <time> s

                    ╔══════════════════════════════════════╗
                    ║       Zemparoline, verzija 2.1       ║
                    ║ Upiši šest brojeva i traženi rezultat║
                    ╚══════════════════════════════════════╝
SCREEN
}

without_time() { sed -E 's/^( {34}T =)[ 0-9.%-]+ s$/\1 <time> s/' "$1"; }

# shows_solved_screen FILE: succeeds when FILE shows the solved screen, else prints the
# differences and fails.
shows_solved_screen() { diff -u <(solved_screen) <(without_time "$1"); }
