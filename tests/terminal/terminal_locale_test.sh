#!/usr/bin/env bash
# Without UTF-8 in the locale the frame and the Croatian letters have plain stand-ins.
source "$(dirname "$0")/tmux_pane.sh" "$1"

start_program 80 25 LANG=C LC_ALL=C
wait_until "the title panel" pane_shows "Zemparoline, verzija 2.1"
expected_panel="                    +--------------------------------------+
                    |       Zemparoline, verzija 2.1       |
                    | Upisi sest brojeva i trazeni rezultat|
                    +--------------------------------------+"
expect_equal "$(pane | sed -n 22,25p)" "$expected_panel" "the title panel"
