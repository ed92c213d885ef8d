#!/usr/bin/env bash
# The selected hole's dimensions in the real program under a real X server, by real mouse and key
# input: selecting a hole of the cover plate shows its two dimensions from the origin where the
# camera puts the hole and the origin, in their colours; a value typed in the in-place editor
# moves the hole, Escape leaves it, a value that is no number keeps the editor; the context menus
# of another hole and of the selected one; a reference marked; the X dimension's arrow dragged
# onto another hole makes that hole its reference, the Y one dropped on the sheet's edge makes
# that edge its reference; Undo and Redo; File/Exit ends with 0.
# Usage: dimensions_x_test.sh VARENLOK XCHECK SAMPLES_DIR SHOT_DIR   (77: no Xvfb, skipped)
set -u
program=$1 xcheck=$2 samples=$3 shots=$4
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
. "$(dirname "$0")/x_server.sh"
. "$(dirname "$0")/x_session.sh"

near() {  # A B TOLERANCE: |A - B| <= TOLERANCE
  local d=$(($1 - $2))
  [ ${d#-} -le "$3" ]
}

# The cover plate (8 x 5 in; holes 1 to 4 at (0.5, 0.5), (7.5, 0.5), (7.5, 4.5), (0.5, 4.5), each
# placed absolute from the origin, the sheet's corner) seen from the top, zoomed out three steps
# so that the dimensions set off beyond the sheet's edges stay inside the view. The rings give the
# camera's scale (s pixels an inch, the holes 7 in apart) and the origin's pixel (ox, oy).
read_holes() {
  local before="" now
  for _ in $(seq 1 50); do
    now=$(rings)
    [ "$(wc -l <<<"$now")" -eq 4 ] && [ "$now" = "$before" ] && break
    before=$now
    sleep 0.3
  done
  [ "$(wc -l <<<"$now")" -eq 4 ] || { fail "want the cover plate's 4 rings, got $(tr '\n' ' ' <<<"$now")"; return 1; }
  read -r left right low high <<<"$(awk 'NR == 1 { l = r = $1; b = t = $2 } { if ($1 < l) l = $1; if ($1 > r) r = $1;
      if ($2 > b) b = $2; if ($2 < t) t = $2 } END { print l, r, b, t }' <<<"$now")"
  s=$(awk -v l="$left" -v r="$right" 'BEGIN { printf "%.4f", (r - l) / 7 }')
  ox=$(awk -v l="$left" -v s="$s" 'BEGIN { printf "%d", l - 0.5 * s + 0.5 }')
  oy=$(awk -v b="$low" -v s="$s" 'BEGIN { printf "%d", b + 0.5 * s + 0.5 }')
}
at_inches() {  # X_IN: the pixel column of x inches along the sheet
  awk -v o="$ox" -v s="$s" -v x="$1" 'BEGIN { printf "%d", o + x * s + 0.5 }'
}

# The first patch of COLOUR met walking down (or left) from a pixel: its row (column).
first_down() { "$xcheck" blobs "$3" "$1" "$2" 1 "$4" | sort -n -k2 | awk 'NR == 1 { print $2 }'; }
first_left() { "$xcheck" blobs "$3" $(($1 - $4)) "$2" "$4" 1 | sort -rn -k1 | awk 'NR == 1 { print $1 }'; }

# HOLE1's two dimensions from the origin: the hole at (hx, hy). Each runs from the hole's point to
# the origin and is set off beyond the sheet's edge by the same share of the view: the X one
# below the bottom edge (row yl), the Y one left of the left edge (column xl). Their lines,
# arrows and the handle are in the Primary Reference colour, their values in the inverse of the
# background (black). Sets yl, xl, d (the set-off in pixels), xvalue and yvalue (the values'
# boxes).
check_origin_dimensions() {  # HX HY WHAT
  local hx=$1 hy=$2 what=$3
  colour_near "$hx" "$hy" "$dim_primary" 0 || fail "$what: no handle at the hole ($hx, $hy)"
  # Looked for a quarter of the way from the origin, clear of a value set on the line's middle.
  qx=$(((3 * ox + hx) / 4)) qy=$(((3 * oy + hy) / 4))
  yl=$(first_down "$qx" $((oy + 2)) "$dim_primary" 120)
  [ -n "$yl" ] || { fail "$what: no X dimension line below the sheet's bottom edge at column $qx"; return 1; }
  d=$((yl - oy))
  xl=$(first_left $((ox - 2)) "$qy" "$dim_primary" 120)
  [ -n "$xl" ] || { fail "$what: no Y dimension line left of the sheet's left edge at row $qy"; return 1; }
  echo "$what: the X line at row $yl, the Y line at column $xl"
  near $((ox - xl)) "$d" 2 || fail "$what: the Y line is set off $((ox - xl)) px, the X line $d px: want one share of the view"
  [ $((d * 100)) -gt $((2 * fw)) ] && [ $((d * 100)) -lt $((8 * fw)) ] ||
    fail "$what: the lines are set off $d px beyond the edges, not some 5% of the view ($fw px)"
  # The extension lines: from the hole and from the origin, down to the X line and left to the Y line.
  colour_near "$hx" $(((oy + yl) / 2)) "$dim_primary" 1 || fail "$what: no X extension line down from the hole"
  colour_near "$ox" $(((oy + yl) / 2)) "$dim_primary" 1 || fail "$what: no X extension line down from the origin"
  colour_near $(((xl + ox) / 2)) "$hy" "$dim_primary" 1 || fail "$what: no Y extension line left from the hole"
  colour_near $(((xl + ox) / 2)) "$oy" "$dim_primary" 1 || fail "$what: no Y extension line left from the origin"
  # The lines span the two points: the X one from the origin's column to the hole's, the Y one
  # from the origin's row to the hole's.
  colour_near $(((ox + 3 * hx) / 4)) "$yl" "$dim_primary" 0 && colour_near "$xl" $(((oy + 3 * hy) / 4)) "$dim_primary" 0 ||
    fail "$what: a dimension line does not reach the hole's end"
  xvalue=$(value_box "$dim_inverse" $((ox - 40)) $((yl - 24)) $((hx - ox + 80)) 48)
  yvalue=$(value_box "$dim_inverse" $((xl - 70)) $((hy + 2)) $((ox - xl + 66)) $((oy - hy - 3)))
  [ -n "$xvalue" ] || fail "$what: no value in the inverse of the background by the X line"
  [ -n "$yvalue" ] || fail "$what: no value in the inverse of the background by the Y line"
}

echo "--- a hole of the cover plate: its dimensions, the in-place editor"
# A copy: the part is changed, and no sample is to be written over. No message box is answered
# for the script: the auto-answer hook would dismiss the context menus unseen.
cp "$samples/cover-plate.qxo" "$work/cover-plate.qxo"
start "$work/cover-plate.qxo"
dismiss_splash
wait_frame || { finish; exit 1; }
# Selecting needs a machine: the punch press, which the part's tools chose, is the current one.
expect_in "$(popup key alt+c m)" "&Punch\tCtrl+Shift+P [check]" "the machine the part chose"
"$xcheck" key Escape Escape Escape
rest_at $((fx + fw / 2)) $((fy + fh / 2))
"$xcheck" key ctrl+t F4 Next Next Next
sleep 1
read_holes || { "$xcheck" shot "$shots/dimensions-start.ppm"; finish; exit 1; }
hx=$left hy=$low
echo "the sheet's origin at ($ox, $oy), $s px an inch; HOLE1 at ($hx, $hy)"
blank_spot_x=$((fx + 30)) blank_spot_y=$((fy + 110))
colour_near "$blank_spot_x" "$blank_spot_y" 000000 8 && fail "the empty place chosen at ($blank_spot_x, $blank_spot_y) is not empty"

select_hole_at "$hx" "$hy" || fail "a click on HOLE1's ring ($hx, $hy) showed no handle"
check_origin_dimensions "$hx" "$hy" "HOLE1 selected"
first_xvalue=$xvalue
"$xcheck" shot "$shots/dimensions-selected.ppm"

# The X value (beside its short line) in the editor: Delete empties it (and reaches no
# accelerator: the hole stays), 1.5 and Enter move the hole 1 in right, the width between HOLE1
# and HOLE2 being 7 in; Enter opens no Modify Operation.
read -r vx vy _ <<<"$first_xvalue"
if edit_dimension_value "$vx" "$vy" Delete 1 . 5 Return; then
  "$xcheck" wait-titled "Modify Operation" 1 4000 1500 >/dev/null && { fail "Enter in the editor opened Modify Operation"; "$xcheck" key Escape; }
  nx=$(at_inches 1.5)
  wait_colour "$nx" "$hy" "$dim_primary" 1 || fail "after 1.5 Enter no handle at the hole's new place ($nx, $hy)"
  wait_no_colour "$vx" "$vy" "$dim_editor" 12 20 || fail "Enter did not close the editor"
  let_go_at "$blank_spot_x" "$blank_spot_y" || fail "letting the hole go left Primary Reference colour in the view"
  after=$(rings)
  [ "$(wc -l <<<"$after")" -eq 4 ] || fail "after the edit want 4 rings (Delete in the editor deletes no hole), got $(tr '\n' ' ' <<<"$after")"
  ring_at "$nx" "$hy" <<<"$after" || fail "after 1.5: want HOLE1's ring at ($nx, $hy), got $(tr '\n' ' ' <<<"$after")"
  ring_at "$hx" "$hy" <<<"$after" && fail "after 1.5: a ring is still where HOLE1 was ($hx, $hy)"
  hx=$nx
else
  fail "a click on the X value ($vx, $vy) opened no editor"
fi

select_hole_at "$hx" "$hy" || fail "a click on HOLE1's moved ring ($hx, $hy) showed no handle"
first_d=$d
check_origin_dimensions "$hx" "$hy" "HOLE1 moved"
near "$d" "$first_d" 1 || fail "the hole moved along X, yet its X line is set off $d px, not $first_d px as before"
# The X line is long now: its value sits on it, between the origin's column and the hole's.
read -r vx vy _ <<<"$xvalue"
near "$vy" "$yl" 3 && near "$vx" $(((ox + hx) / 2)) 3 || fail "the long X line's value is at ($vx, $vy), not on its middle"
# Escape leaves the hole and the value as they were; a value that is no number keeps the editor
# with its text selected again.
if edit_dimension_value "$vx" "$vy" 3 Escape; then
  wait_no_colour "$vx" "$vy" "$dim_editor" 12 20 || fail "Escape did not close the editor"
  sleep 1
  colour_near "$hx" "$hy" "$dim_primary" 0 || fail "after Escape the handle is gone from ($hx, $hy)"
  [ "$(value_box "$dim_inverse" $((ox - 40)) $((yl - 24)) $((hx - ox + 80)) 48)" = "$xvalue" ] ||
    fail "after Escape the X value changed"
else
  fail "a click on the long X line's value ($vx, $vy) opened no editor"
fi
if edit_dimension_value "$vx" "$vy" a b c Return; then
  sleep 0.5
  wait_colour "$vx" "$vy" "$dim_editor" 12 20 || { fail "a value that is no number closed the editor"; "$xcheck" shot "$shots/dimensions-bad-value.ppm"; }
  "$xcheck" key Escape
  wait_no_colour "$vx" "$vy" "$dim_editor" 12 20 || fail "Escape after a bad value did not close the editor"
  colour_near "$hx" "$hy" "$dim_primary" 0 || fail "after a bad value the handle is gone from ($hx, $hy)"
else
  fail "the editor did not open a third time at ($vx, $vy)"
fi

echo "--- the context menus, a reference marked, an arrow dropped on another hole"
h2x=$right h2y=$low
menu=$(context_menu "$h2x" "$h2y")
[ "$menu" = "Primary &Reference | &Alternate Reference | C&lear References" ] ||
  fail "the menu of another hole: $menu"
"$xcheck" key r
sleep 1
menu=$(context_menu "$h2x" "$h2y")
[ "$menu" = "Primary &Reference [check] | &Alternate Reference | C&lear References" ] ||
  fail "after Primary Reference the other hole's menu: $menu"
"$xcheck" key Escape
# The selected hole's start (absolute on both axes, a round punch): no local frame to take, no
# bend offset, no pattern; polar may be chosen.
menu=$(context_menu "$hx" "$hy")
[ "$menu" = "Polar Coordinates | Local Frame [grey] | Origin | Center Operation | Bend Offset [grey] | - | Operation Name... | Pattern... [grey] | Datum | Properties" ] ||
  fail "the selected hole's start menu: $menu"
"$xcheck" key Escape
sleep 0.5

# The X dimension's second arrow (at the origin's end; the line being long, it points outwards
# from inside the extension lines) dropped on HOLE2: HOLE2 becomes the reference, 6 in from HOLE1.
# The line then runs from HOLE1 to HOLE2 at the share d below them (the two points being at one
# height), the old line below the sheet goes, and the value, now from an operation, is in the
# Primary Reference colour. The hole does not move.
check_dimension_to_hole2() {  # WHAT
  local mid=$(((hx + h2x) / 2))
  wait_colour $(((3 * hx + h2x) / 4)) $((hy + d)) "$dim_primary" 2 20 || fail "$1: no X line from HOLE1 to HOLE2 at row $((hy + d))"
  colour_near $(((hx + 3 * h2x) / 4)) $((hy + d)) "$dim_primary" 2 || fail "$1: the X line does not reach HOLE2"
  colour_near "$h2x" $((hy + d / 2)) "$dim_primary" 1 || fail "$1: no extension line down from HOLE2"
  colour_near "$hx" $((hy + d / 2)) "$dim_primary" 1 || fail "$1: no extension line down from HOLE1"
  colour_near "$qx" "$yl" "$dim_primary" 2 && fail "$1: the X line below the sheet is still drawn"
  [ -n "$(value_box "$dim_primary" $((mid - 40)) $((hy + d - 12)) 80 24)" ] || fail "$1: no value in the Primary Reference colour on the new line"
  [ -z "$(value_box "$dim_inverse" $((mid - 40)) $((hy + d - 12)) 80 24)" ] || fail "$1: the new line's value is in the origin's colour"
  colour_near "$hx" "$hy" "$dim_primary" 0 || fail "$1: HOLE1's handle left ($hx, $hy)"
  [ "$(value_box "$dim_inverse" $((xl - 70)) $((hy + 2)) $((ox - xl + 66)) $((oy - hy - 3)))" = "$yvalue" ] ||
    fail "$1: the Y value changed"
}
check_dimension_from_origin() {  # WHAT
  wait_colour "$qx" "$yl" "$dim_primary" 0 20 || fail "$1: the X line below the sheet is not back"
  colour_near $(((3 * hx + h2x) / 4)) $((hy + d)) "$dim_primary" 2 && fail "$1: the X line to HOLE2 is still drawn"
  [ "$(value_box "$dim_inverse" $((ox - 40)) $((yl - 24)) $((hx - ox + 80)) 48)" = "$xvalue" ] || fail "$1: the X value is not the one from the origin"
  colour_near "$hx" "$hy" "$dim_primary" 0 || fail "$1: HOLE1's handle left ($hx, $hy)"
}
drag_arrow_to $((ox + 9)) "$yl" "$h2x" "$h2y"
check_dimension_to_hole2 "the arrow dropped on HOLE2"
"$xcheck" shot "$shots/dimensions-dropped.ppm"
rest_at $((fx + fw / 2)) $((fy + 70))
"$xcheck" key ctrl+z
check_dimension_from_origin "Undo of the drop"
"$xcheck" key ctrl+a
check_dimension_to_hole2 "Redo of the drop"

# The Y dimension's second arrow (at the origin's end of its short line, so outside the
# extension lines: the one of the two arrow-wide places beside the origin's row) dropped on the
# sheet's bottom edge: Y is measured from that stock edge now, its nearest end being the origin,
# so the line stays, and the value turns to the Edge Reference colour. Undo gives the black back.
yarrow=""
for y in $((oy - 8)) $((oy + 8)); do
  colour_near $((xl + 1)) "$y" "$dim_primary" 0 && colour_near $((xl - 1)) "$y" "$dim_primary" 0 && yarrow=$y
done
if [ -n "$yarrow" ]; then
  drag_arrow_to "$xl" "$yarrow" "$(at_inches 3)" "$oy"
  edge_value=""
  for _ in $(seq 1 20); do
    edge_value=$(value_box "$dim_edge" $((xl - 70)) $((hy + 2)) $((ox - xl + 66)) $((oy - hy - 3)))
    [ -n "$edge_value" ] && break
    sleep 0.1
  done
  [ -n "$edge_value" ] || fail "dropped on the bottom edge: the Y value is not in the Edge Reference colour"
  [ -z "$(value_box "$dim_inverse" $((xl - 70)) $((hy + 2)) $((ox - xl + 66)) $((oy - hy - 3)))" ] ||
    fail "dropped on the bottom edge: the Y value is still in the origin's colour"
  colour_near "$xl" "$qy" "$dim_primary" 0 || fail "dropped on the bottom edge: the Y line left column $xl"
  "$xcheck" key ctrl+z
  sleep 1.5
  [ "$(value_box "$dim_inverse" $((xl - 70)) $((hy + 2)) $((ox - xl + 66)) $((oy - hy - 3)))" = "$yvalue" ] ||
    fail "Undo of the edge drop: the Y value from the origin is not back"
else
  fail "no arrow of the Y line beside the origin's row $oy"
fi
# Two steps back: the drop, then the typed value; HOLE1's ring is at its first place again.
"$xcheck" key ctrl+z ctrl+z
sleep 1.5
rest_at "$blank_spot_x" "$blank_spot_y"
"$xcheck" click "$blank_spot_x" "$blank_spot_y"
sleep 1
first=$(at_inches 0.5)
ring_at "$first" "$hy" <<<"$(rings)" ||
  fail "two Undos: want HOLE1's ring back at ($first, $hy), got $(rings | tr '\n' ' ')"

[ $failures -eq 0 ] || "$xcheck" shot "$shots/dimensions-last.ppm"
"$xcheck" key alt+f x
finish
status=$?
[ $status -eq 0 ] || fail "File/Exit ended with $status"
cp "$work/stderr.log" "$shots/dimensions-stderr.log"
grep -qi "AddressSanitizer\|runtime error\|LeakSanitizer" "$work/stderr.log" && { fail "the sanitizers spoke"; cat "$work/stderr.log"; }

[ $failures -eq 0 ] || { echo "$failures failures (shot dimensions-last.ppm)"; exit 1; }
echo "all checks passed"
