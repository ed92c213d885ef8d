#!/usr/bin/env bash
# Adding operations with the mouse in the real program under a real X server, by real input: a new
# part from the sheet library; punch, the round tool, a size and Quad chosen on the tool bar; the
# tool's inverted outline follows the pointer over the blank, snapped; a press and drag places the
# four holes where the camera puts them; Deselect Tool from the menu takes the outline away; a
# brake across the sheet folds it, F5 unfolds and folds again; Undo takes the brake and then the
# holes away and Redo brings each back; File/Exit ends 0.
# Usage: add_operation_x_test.sh VARENLOK XCHECK SHOT_DIR   (77: no Xvfb, skipped)
set -u
program=$1 xcheck=$2 shots=$3
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
. "$(dirname "$0")/x_server.sh"
. "$(dirname "$0")/x_session.sh"

# The blank: 24 by 12 in, X along its length to the right and Y up in the top view, its lower left
# corner the origin; the default sheet of the library is 0.050 in thick (K factor 0.4). The snap
# spacing of a fresh user is 0.25 in, each coordinate rounded to the nearest multiple.
length=24 width=12

# The holes: the round punch's "0.500 dia" (line 14 of its sorted size list). Quad is 2 by 2 by
# count, so each spacing is the extent over (2 - 1): the press at (2.1, 1.9) snaps to (2, 2), the
# drag's end (6.1, 5.1) gives the extent (4.1, 3.1) snapped in the frame at that point to (4, 3):
# holes at (2, 2), (6, 2), (2, 5) and (6, 5).
holes="2 2 6 2 2 5 6 5"
diameter=0.5

# The brake: the angle brake's "0.062 R, 0.500 V" (line 2): twice the inside radius 0.125, so
# r = 0.0625; 90 degrees. Allowance A = (K t + r) x pi/2 = (0.4 x 0.05 + 0.0625) x 1.5708 = 0.1296.
# Its line at x = 18 from below the blank to beyond it, the tool turned twice (180 degrees) so that
# the piece at larger X turns. Flat, the bend strip lies between x = 18 - A/2 = 17.935 and
# 18 + A/2 = 18.065 (its lines drawn green). Folded, the strip becomes the bend about the axis at
# x = 17.935, r above the top face; the flange stands up with its inner face at 17.935 + r = 17.998
# and its outer face at 17.935 + r + t = 18.048: seen from the top the base ends at 17.935 and the
# flange reaches 18.048: the part's black edges from 0 to 18.048 (the flange's ends run from its
# inner to its outer face), the green of the bend and the flange's faces from 17.935 to 18.048, and
# the base keeps the four holes.
bend_first=17.935 bend_second=18.065 flange_outer=18.048

# blank_ratio_is W H: the view's black box has the width-to-height ratio of W by H within 2 px.
blank_ratio_is() {
  calibrate_view 0 0 "$1" "$2" || return 1
  awk -v w="$cal_w" -v h="$cal_h" -v a="$1" -v b="$2" 'BEGIN { d = (w - 1) - (h - 1) * a / b; exit !(d <= 2 && d >= -2) }'
}

# The green of the bends inside the view: "MINX MAXX" of its pixels, empty when there is none.
green_span() {
  view_area
  "$xcheck" box 008000 "$view_x" "$view_y" "$view_w" "$view_h" | awk 'NF == 5 { print $1, $3 }'
}

# near PIXEL INCH: the pixel column lies within 2 px of the column of INCH.
near() {
  local want
  read -r want _ <<<"$(inch_to_pixel "$2" 0)"
  [ $(($1 - want)) -le 2 ] && [ $((want - $1)) -le 2 ]
}

# The flat blank (with or without the brake's strip): the box 24 by 12, the calibration from it.
check_flat() {  # WHAT
  until_true 15 blank_ratio_is $length $width || { fail "$1: the view's box is not the flat 24 x 12 blank ($cal_w x $cal_h)"; return 1; }
  calibrate_view 0 0 $length $width
}

# The folded part: its box from x = 0 to 18.048 by the blank's 12 in, the bend's and the flange's
# green from 17.935 to 18.048, the four holes on the base.
check_folded() {  # WHAT
  until_true 15 blank_ratio_is $flange_outer $width ||
    { fail "$1: the folded part is not 18.048 x 12 in ($cal_w x $cal_h px; shot folded.ppm)"
      "$xcheck" shot "$shots/folded.ppm"; return 1; }
  calibrate_view 0 0 $flange_outer $width
  local span lo hi
  span=$(green_span)
  read -r lo hi <<<"$span"
  [ -n "$span" ] && near "$hi" $flange_outer && near "$lo" $bend_first ||
    fail "$1: the bend and the standing flange are not from $(inch_to_pixel $bend_first 0 | cut -d' ' -f1) to $(inch_to_pixel $flange_outer 0 | cut -d' ' -f1) px (green $span)"
  expect_rings "$1: the holes on the base" $holes
}

echo "--- a new part; punch, the round tool, its 0.500 size and Quad"
start
dismiss_splash
if wait_frame; then
  new_sheet_part $length $width
  choose_machine punch
  choose_tool 1
  choose_size 14
  choose_pattern quad
  expect_in "$(popup key alt+c p)" "&Quad [check]" "Quad is the pattern"
  "$xcheck" key Escape Escape Escape
  top_view
  check_flat "the new part from the top"
  [ "$(awk -v a="$cal_sx" -v b="$cal_sy" 'BEGIN { print (a - b < 0.02 * b && b - a < 0.02 * b) }')" = 1 ] ||
    fail "the top view's pixels are not square: $cal_sx x $cal_sy px per inch"

  echo "--- the outline follows the pointer, snapped"
  # At (12.1, 6.1) the outline stands at (12, 6); at (15.4, 8.9) at (15.5, 9); the dotted circle
  # inverts the white to black and is 0.5 in across.
  outline_is() {  # X Y: a 0.5 in outline centred on (X, Y)
    local out want_x want_y
    out=$(colour_around 000000 "$1" "$2" 0.6)
    [ -n "$out" ] || return 1
    read -r cx cy w h <<<"$out"
    read -r want_x want_y <<<"$(inch_to_pixel "$1" "$2")"
    awk -v cx="$cx" -v cy="$cy" -v w="$w" -v h="$h" -v x="$want_x" -v y="$want_y" -v d="$(awk -v s="$cal_sx" -v d=$diameter 'BEGIN { print s * d }')" \
        'BEGIN { exit !((cx - x) ^ 2 <= 4 && (cy - y) ^ 2 <= 4 && (w - d) ^ 2 <= 9 && (h - d) ^ 2 <= 9) }'
  }
  nothing_near() { [ -z "$(colour_around 000000 "$1" "$2" 0.6)" ]; }
  point_at 12.1 6.1
  until_true 10 outline_is 12 6 || fail "no 0.5 in outline at (12, 6) under the pointer: $(colour_around 000000 12 6 0.6)"
  point_at 15.4 8.9
  until_true 10 outline_is 15.5 9 || fail "no 0.5 in outline at (15.5, 9) after the move: $(colour_around 000000 15.5 9 0.6)"
  nothing_near 12 6 || fail "the outline stayed behind at (12, 6): $(colour_around 000000 12 6 0.6)"
  pointer_off_view
  until_true 5 nothing_near 15.5 9 || fail "the outline stayed at (15.5, 9) after the pointer left the view"

  echo "--- a press and drag: the four holes of Quad"
  drag_place 2.1 1.9 6.1 5.1
  sleep 0.5
  pointer_off_view
  expect_rings "Quad from (2, 2) to (6, 5)" $holes
  ring=$(colour_around 0000ff 2 2 0.4)
  awk -v r="$ring" -v s="$cal_sx" -v d=$diameter 'BEGIN { split(r, v, " "); exit !((v[3] - s * d) ^ 2 <= 4) }' ||
    fail "the hole at (2, 2) is not 0.5 in across: $ring at $cal_sx px per inch"
  # Nothing of the feedback (the drag's box from 1.75 to 6.25 by 1.75 to 5.25) is left in black.
  [ -z "$(colour_around 000000 4 3.5 2.4)" ] || fail "the placement feedback left black about the holes: $(colour_around 000000 4 3.5 2.4)"

  echo "--- Deselect Tool from the menu, the pointer over the view: the outline goes with the tool"
  point_at 12.1 6.1
  until_true 10 outline_is 12 6 || fail "no outline at (12, 6) before Deselect Tool"
  expect_in "$(popup key alt+c)" "&Deselect Tool" "Construct while placing"
  "$xcheck" key d
  until_true 5 nothing_near 12 6 || fail "Construct/Deselect Tool left the outline at (12, 6)"
  point_at 15.4 8.9
  sleep 0.5
  nothing_near 12 6 && nothing_near 15.5 9 || fail "without a tool an outline is shown"

  echo "--- a brake across the sheet at x = 18; F5 unfolds and folds"
  choose_machine brake
  choose_tool 1
  choose_size 2
  turn_tool 2 12 6
  brake_across 18 -0.5 12.5
  sleep 0.5
  pointer_off_view
  check_folded "the brake folds the sheet"
  expect_in "$(popup key alt+c)" "Un&fold\tF5" "Construct after the brake"
  "$xcheck" key Escape Escape
  "$xcheck" key F5
  if check_flat "F5 unfolds"; then
    span=$(green_span)
    read -r lo hi <<<"$span"
    [ -n "$span" ] && near "$lo" $bend_first && near "$hi" $bend_second ||
      fail "unfolded, the bend's lines are not at $(inch_to_pixel $bend_first 0 | cut -d' ' -f1) and $(inch_to_pixel $bend_second 0 | cut -d' ' -f1) px (green $span)"
    expect_rings "unfolded" $holes
  fi
  "$xcheck" key F5
  check_folded "F5 again folds"

  echo "--- Undo and Redo"
  "$xcheck" key ctrl+z
  if check_flat "Undo takes the brake away"; then
    until_true 10 test -z "$(green_span)" || fail "after Undo the bend's green is still shown: $(green_span)"
    expect_rings "Undo takes the brake away" $holes
  fi
  "$xcheck" key ctrl+z
  if check_flat "Undo again takes the holes away"; then
    until_true 15 test -z "$(rings)" || fail "after the second Undo rings are shown: $(rings | tr '\n' ' ')"
  fi
  "$xcheck" key ctrl+a
  check_flat "Redo brings the holes back" && expect_rings "Redo brings the holes back" $holes
  "$xcheck" key ctrl+a
  check_folded "Redo brings the brake back"
  "$xcheck" shot "$shots/add-operation.ppm"  # kept for a look at the last state
  # File/Exit once the File popup shows (a loaded machine opens it late).
  # A press that came while the program was still busy is lost: the pointer back on the view, one more try.
  file=$(popup key alt+f) || { "$xcheck" key Escape; "$xcheck" move $((fx + fw / 2)) $((fy + fh / 2)); file=$(popup key alt+f); }
  expect_in "$file" "E&xit" "File"
  "$xcheck" key x
fi
finish
status=$?
[ $status -eq 0 ] || fail "File/Exit ended with $status"
grep -qi "AddressSanitizer\|LeakSanitizer\|runtime error" "$work/stderr.log" && { fail "the sanitizers spoke"; cat "$work/stderr.log"; }

[ $failures -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "all checks passed"
