#!/usr/bin/env bash
# The road: a new user's whole way through the real program under a real X server (Xvfb, the xcb
# platform, keys and mouse through XTEST), each step checked against what the part view's own
# camera predicts (tests/road/projection) and what the menus log: the fresh start, a part from the
# sheet library, the punching, the bend and the views, the dimensions and their undoing, then the
# reports, printing and files (road_files.sh). Screenshots of every step go to SHOT_DIR.
# Usage: road_x_test.sh VARENLOK XCHECK PROJECTION ROAD_PART SAMPLES_DIR SHOT_DIR   (77: no Xvfb)
set -u
program=$1 xcheck=$2 projection=$3 road_part=$4 samples=$5 shots=$6
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../frame/x_server.sh"
. "$here/../frame/x_session.sh"
rm -rf "$shots"
mkdir -p "$shots"
echo "screenshots of each step: $shots"
step_shot() { "$xcheck" shot "$shots/$1.ppm"; }

# Steps 6 and 7 (reports, printing, files) are road_files.sh's; it also gives the program a
# directory of its own (the reports land there), with the print key and the message log.
progdir=$work/prog
if [ -f "$here/road_files.sh" ]; then
  . "$here/road_files.sh"
  files_prepare "$progdir"
else
  mkdir -p "$progdir"
  for f in "$(cd "$(dirname "$program")" && pwd)"/*; do
    case "$f" in *.TXT) ;; *) ln -s "$f" "$progdir/" ;; esac
  done
fi

# --- where the camera puts things ------------------------------------------------------------

# The part view's client on the screen (vx, vy, vw, vh): the patch of the background white with
# the largest box inside the frame below the tool bar (the view's background around the part
# reaches all four edges of the client).
client_rect() {
  local patch cx cy
  patch=$(blobs ffffff "$fx" $((oy + 30)) "$fw" $((fh - (oy - fy) - 30)) |
    awk '$3 * $4 > best { best = $3 * $4; line = $0 } END { print line }')
  [ -n "$patch" ] || { fail "no part view found"; return 1; }
  read -r cx cy vw vh _ <<<"$patch"
  vx=$((cx - (vw - 1) / 2)) vy=$((cy - (vh - 1) / 2))
}

# project VIEW UNFOLDED [ROT ELEV] X,Y,Z...: the screen pixel of each model point ("X Y" lines)
# on the road's part as the view shows it now (the flat part's box is the blank's, so the road's
# file stands for every flat state; the folded one for every state after the bend).
project() {
  local view=$1 unfolded=$2 rot=0 elev=0
  shift 2
  if [ "$view" -eq 7 ]; then rot=$1 elev=$2; shift 2; fi
  "$projection" "$road_part" "$view" "$unfolded" 1280 1024 "$vw" "$vh" "$rot" "$elev" "$@" 2>/dev/null |
    awk -v x="$vx" -v y="$vy" '{ print $1 + x, $2 + y }'
}
# at X Y: the screen pixel of a point on the sheet's top face, seen from the top while flat.
at() { project 1 1 "$1,$2,0.063"; }
# inches LENGTH: pixels per inch of the flat sheet from the top.
scale_top() {
  local a b
  a=$(at 0 0) b=$(at 10 0)
  awk -v a="$a" -v b="$b" 'BEGIN { split(a, p, " "); split(b, q, " "); printf "%.3f\n", (q[1] - p[1]) / 10 }'
}

# patch_at X Y W H COLOUR [TOL]: a patch of the colour (or of its inverse: the operation just added
# is shown selected, drawn inverted) whose box is centred within TOL (2) pixels of (X, Y) and is
# W x H (0: any) within TOL; its line, empty when none.
patch_at() {
  local x=$1 y=$2 w=$3 h=$4 colour=$5 tol=${6:-2} r inverse
  r=$(( (w > h ? w : h) / 2 + 10 ))
  inverse=$(printf '%06x' $((0xffffff ^ 0x$colour)))
  { blobs "$colour" $((x - r)) $((y - r)) $((2 * r + 1)) $((2 * r + 1))
    blobs "$inverse" $((x - r)) $((y - r)) $((2 * r + 1)) $((2 * r + 1)); } |
    awk -v x="$x" -v y="$y" -v w="$w" -v h="$h" -v t="$tol" \
      'function d(a, b) { return a > b ? a - b : b - a }
       d($1, x) <= t && d($2, y) <= t && (w == 0 || d($3, w) <= t) && (h == 0 || d($4, h) <= t) { print; exit }'
}
# hole_at X Y DIAMETER_IN [COLOUR]: a hole of the diameter at the sheet point (X, Y) seen from the top,
# its ring where the camera puts it and the background through its middle.
hole_at() {
  local p d colour=${4:-0000ff} px py
  p=$(at "$1" "$2")
  read -r px py <<<"$p"
  d=$(awk -v s="$(scale_top)" -v d="$3" 'BEGIN { printf "%d\n", s * d + 0.5 }')
  [ -n "$(patch_at "$px" "$py" "$d" "$d" "$colour")" ] || return 1
  [ "$("$xcheck" pixel "$px" "$py")" = ffffff ] || [ "$("$xcheck" pixel "$px" "$py")" = c0c0c0 ]
}

# --- input -----------------------------------------------------------------------------------

# Waits until the program is idle again: the prompt back, the view repainted.
settle() { sleep "${1:-1}"; }
# A drag with the left button from one sheet point to another (seen from the top, flat).
drag_sheet() {
  local a b
  a=$(at "$1" "$2") b=$(at "$3" "$4")
  read -r ax ay <<<"$a"
  read -r bx by <<<"$b"
  rest_at "$ax" "$ay"
  "$xcheck" drag "$ax" "$ay" "$bx" "$by" 10
}
click_sheet() {  # X Y
  local p
  p=$(at "$1" "$2")
  read -r px py <<<"$p"
  rest_at "$px" "$py"
  "$xcheck" click "$px" "$py"
}

# --- 1. a fresh start ------------------------------------------------------------------------
step_start() {
  echo "--- 1. a fresh user starts the program"
  start VARENLOK_PROGDIR="$progdir"
  dismiss_splash
  wait_frame || return 1
  step_shot 1-frame
  local file construct libraries
  file=$(popup key alt+f)
  "$xcheck" key Escape Escape
  for item in "&New\tCtrl+N" "&Open...\tCtrl+O" "Page Set&up..." "&Print... [grey]" "P&rint Setup..." "E&xit"; do
    expect_in "$file" "$item" "the NO_FILE menu's File"
  done
  expect_out "$file" "&Close" "the NO_FILE menu's File"
  expect_out "$file" "&Save" "the NO_FILE menu's File"
  construct=$(popup key alt+c)
  "$xcheck" key Escape Escape
  # The fold text the frame gives the item at its creation (folded: Unfold).
  expect_in "$construct" "Un&fold\tF5" "the NO_FILE menu's Construct"
  expect_in "$construct" "&Auto Rebuild [grey] [check]" "the NO_FILE menu's Construct"
  expect_in "$construct" "Operation F&ilters..." "the NO_FILE menu's Construct"
  expect_out "$construct" "&Add Operation" "the NO_FILE menu's Construct"
  # No Edit, View or Window before a part: Alt+E opens nothing.
  [ "$(popup key alt+e)" = "(no popup opened)" ] || fail "an Edit menu before a part"
  "$xcheck" key Escape
  # One button per listed stock library (the sheet's light top face, the plate's darker one), no
  # machines yet.
  libraries=$(grep -c '^"Stock[0-9]*"=' "$progdir/machine.reg")
  local faces
  faces=$( (blobs c4d2e4 "$fx" "$fy" 400 90; blobs 96a0ac "$fx" "$fy" 400 90) | awk '$3 >= 10' | wc -l)
  [ "$faces" -eq "$libraries" ] && [ "$libraries" -eq 2 ] ||
    fail "want one button for each of the $libraries stock libraries, see $faces"
  [ -z "$(blobs b02020 "$fx" "$fy" 400 90)" ] || fail "machine buttons before a part"
}

# --- 2. a part from the sheet library -------------------------------------------------------
step_stock() {
  echo "--- 2. a part from the sheet library's button: Select Stock"
  local sheet sx sy geo="" box bx by bw bh sid warned=0
  sheet=$(blobs c4d2e4 "$fx" "$fy" 200 90 | head -n1)
  read -r sx sy _ <<<"$sheet"
  "$xcheck" click "$sx" "$sy"
  # The shipped default stock (2024-T3) is not in the shipped shop: a warning first, its OK clicked.
  for _ in $(seq 1 60); do
    geo=$("$xcheck" wait "Select Stock" 300) && break
    if box=$("$xcheck" wait Warning 200); then
      read -r _ bx by bw bh <<<"$box"
      "$xcheck" click $((bx + bw - 50)) $((by + bh - 22))
      warned=1
    fi
  done
  [ -n "$geo" ] || { fail "Select Stock did not open"; step_shot 2-no-select-stock; return 1; }
  read -r sid _ <<<"$geo"
  sleep 1
  [ $warned -eq 1 ] || fail "no warning that the shop lacks the default stock (2024-T3)"
  # Material: the last (Stainless Steel), then the first (Aluminum); its first alloy (5052-H32);
  # its eleventh inventory entry (.063 in, 48 x 96); the blank 12 wide, 24 long.
  "$xcheck" key alt+m End
  sleep 0.5
  step_shot 2-stainless
  "$xcheck" key alt+m Home
  sleep 0.5
  "$xcheck" key alt+a Home
  sleep 0.5
  "$xcheck" key alt+i Home Down Down Down Down Down Down Down Down Down Down
  sleep 0.5
  "$xcheck" key alt+w End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace 1 2
  "$xcheck" key alt+l End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace 2 4
  sleep 0.5
  step_shot 2-select-stock
  "$xcheck" key Return
  "$xcheck" gone "$sid" 5000 || { fail "Select Stock stayed open after OK"; step_shot 2-stayed; return 1; }
  sleep 1.5
  find_tool_bar || return 1
  # Top view: the blank's black outline where the camera puts its corners; the stock pane has text.
  "$xcheck" move $((fx + fw / 2)) $((fy + fh / 2))
  "$xcheck" key ctrl+t
  sleep 1.5
  client_rect || return 1
  local a b
  a=$(at 0 0) b=$(at 24 12)
  read -r ax ay <<<"$a"
  read -r bx by <<<"$b"
  [ -n "$(patch_at $(((ax + bx) / 2)) $(((ay + by) / 2)) $((bx - ax + 1)) $((ay - by + 1)) 000000)" ] ||
    fail "the 24 x 12 blank is not at ($ax, $ay)-($bx, $by): $(blank_box)"
  [ -n "$(blobs 000000 $((fx + fw - 458)) $((fy + fh - 21)) 94 18)" ] || fail "the stock pane is empty"
  step_shot 2-blank
}

# --- 3. punching ------------------------------------------------------------------------------
step_punch() {
  echo "--- 3. punching: a quad of round holes, a rectangle, a drill and its tap, a grid"
  # Round punch, 0.500 dia (the 15th size of the sorted list), Quad, dragged from (2, 2) to (6, 5).
  choose_machine punch
  choose_tool 1
  choose_size 14
  choose_pattern quad
  step_shot 3-quad-chosen
  drag_sheet 2 2 6 5
  settle 2
  step_shot 3-quad
  for p in "2 2" "6 2" "2 5" "6 5"; do
    hole_at $p 0.5 || fail "no 0.500 hole of the quad at ($p): $(at $p)"
  done
  # Rect. punch, 0.250 x 1.000 (the 4th size), a single clicked at (11, 3).
  choose_tool 4
  choose_size 3
  choose_pattern single
  click_sheet 11 3
  settle 2
  local c s
  c=$(at 11 3) s=$(scale_top)
  read -r cx cy <<<"$c"
  [ -n "$(patch_at "$cx" "$cy" "$(awk -v s="$s" 'BEGIN { printf "%d", 0.25 * s + 0.5 }')" \
          "$(awk -v s="$s" 'BEGIN { printf "%d", 1.0 * s + 0.5 }')" 0000ff)" ] ||
    fail "no 0.250 x 1.000 rectangle at (11, 3): $c"
  step_shot 3-rectangle
  # Drill #7 (0.2010, the 10th size) at (3, 9.5), then the 1/4-20 tap (the 2nd size) on its hole.
  choose_machine drill
  choose_tool 1
  choose_size 9
  click_sheet 3 9.5
  settle 2
  step_shot 3-drill
  hole_at 3 9.5 0.201 800000 || fail "no drilled hole at (3, 9.5): $(at 3 9.5)"
  choose_tool 2
  choose_size 1
  click_sheet 3 9.5
  settle 2
  step_shot 3-tap
  hole_at 3 9.5 0.25 800000 || fail "no 1/4-20 tap ring at (3, 9.5): $(at 3 9.5)"
  # Round punch, 0.250 dia (the 8th size), the grid button, dragged from (8, 7) to (14, 9); the
  # Pattern dialog asks the counts (7 by 3 by count); the 21 hits show their progress dialog.
  choose_machine punch
  choose_tool 1
  choose_size 7
  choose_pattern array
  drag_sheet 8 7 14 9
  local geo pid_wait
  geo=$("$xcheck" wait Pattern 10000) || { fail "the grid did not open the Pattern dialog"; step_shot 3-no-pattern; return 1; }
  read -r sid _ <<<"$geo"
  sleep 0.5
  "$xcheck" key alt+c Tab End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace 7
  "$xcheck" key alt+o Tab End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace 3
  step_shot 3-pattern-dialog
  # The progress dialog may show for a moment only: watched as closely as the server answers.
  (
    end=$((SECONDS + 30))
    while [ $SECONDS -lt $end ]; do
      if xwininfo -name "Pattern Operation" 2>/dev/null | grep -q IsViewable; then echo shown; exit 0; fi
    done
    exit 1
  ) >"$work/progress" &
  pid_wait=$!
  sleep 0.3
  "$xcheck" key Return
  wait "$pid_wait" || fail "no progress dialog (\"Pattern Operation\") for the 21 hits"
  settle 2
  xwininfo -name "Pattern Operation" 2>/dev/null | grep -q IsViewable && fail "the progress dialog stayed"
  step_shot 3-grid
  local n=0
  for x in 8 9 10 11 12 13 14; do
    for y in 7 8 9; do
      hole_at $x $y 0.25 && n=$((n + 1))
    done
  done
  [ $n -eq 21 ] || fail "the grid shows $n of its 21 holes where the camera puts them"
  for p in "2 2" "6 2" "2 5" "6 5"; do
    hole_at $p 0.5 || fail "the quad's hole at ($p) is gone after the grid"
  done
}

# --- 4. the bend, the fold and the views ---------------------------------------------------------
step_bend() {
  echo "--- 4. a bend across the sheet; F5 folds and unfolds; the eight views and the custom viewpoint"
  # Angle brake, 0.062 R, 0.500 V (the 3rd size), the bar's 90 degrees, dragged across the sheet at
  # X = 18 from below its near edge to beyond its far one.
  choose_machine brake
  choose_tool 1
  choose_size 2
  step_shot 4-brake-chosen
  drag_sheet 18 12.25 18 -0.25
  settle 3
  step_shot 4-bent
  "$xcheck" move $((fx + fw / 2)) $((fy + fh / 2))
  check_views folded 0 "the bent part"
  # F5 unfolds: the flat part from the top, every hole where it was punched, the bend's line across.
  "$xcheck" key ctrl+t F5
  settle 3
  expect_in "$(popup key alt+c)" "&Fold\tF5" "Construct once unfolded"
  "$xcheck" key Escape Escape
  step_shot 4-unfolded
  client_rect
  for p in "2 2" "6 2" "2 5" "6 5"; do hole_at $p 0.5 || fail "unfolded: no quad hole at ($p)"; done
  hole_at 11 7 0.25 || fail "unfolded: no grid hole at (11, 7)"
  bend_line_at 1 1 || fail "unfolded: no bend line across the sheet at X = 18"
  # F5 folds it again.
  "$xcheck" key F5
  settle 3
  expect_in "$(popup key alt+c)" "Un&fold\tF5" "Construct once folded again"
  "$xcheck" key Escape Escape
  check_views folded-again 0 "the part folded again"
}

# bend_line_at VIEW UNFOLDED [ROT ELEV]: the bend's line (a bend-line colour, not the background) at the
# projected points a quarter and three quarters along it, on the sheet's top face.
bend_line_at() {
  local p x y hit n=0
  while read -r x y; do
    hit=$(blobs 00ff00 $((x - 3)) $((y - 3)) 7 7; blobs 008000 $((x - 3)) $((y - 3)) 7 7; blobs ff00ff $((x - 3)) $((y - 3)) 7 7)
    [ -n "$hit" ] && n=$((n + 1))
  done < <(project "$@" 18,3,0.063 18,9,0.063)
  [ $n -eq 2 ]
}

# background_at VIEW UNFOLDED [ROT ELEV]: the pixel right of the whole part shows the background.
background_at() {
  local x y c
  read -r x y < <(project "$@" background)
  c=$("$xcheck" pixel "$x" "$y")
  [ "$c" = ffffff ] || [ "$c" = c0c0c0 ]
}

# A hole of the quad seen face on: its ring (0.500 across, as the camera scales it along its own
# axes) round the point where the fold put its centre, the background in its middle.
ring_in_view() {  # VIEW UNFOLDED ROT ELEV
  local c e x y ex d
  c=$(project "$@" 2,2,0.063@20000) e=$(project "$@" 2.25,2,0.063@20000)
  read -r x y <<<"$c"
  read -r ex _ <<<"$(project "$@" 2,2.25,0.063@20000)"
  d=$(awk -v a="$c" -v b="$e" -v f="$(project "$@" 2,2.25,0.063@20000)" 'BEGIN {
        split(a, p, " "); split(b, q, " "); split(f, r, " ");
        dx = q[1] - p[1]; dy = q[2] - p[2]; ex = r[1] - p[1]; ey = r[2] - p[2];
        l1 = sqrt(dx * dx + dy * dy); l2 = sqrt(ex * ex + ey * ey); printf "%d\n", 2 * (l1 > l2 ? l1 : l2) + 0.5 }')
  [ -n "$(patch_at "$x" "$y" 0 0 0000ff 2)" ] || return 1
  local c2
  c2=$("$xcheck" pixel "$x" "$y")
  [ "$c2" = ffffff ] || [ "$c2" = c0c0c0 ] || return 1
  [ "$d" -ge 6 ]
}

# The eight views by their keys and the custom viewpoint by its dialog, each shot and checked:
# the background right of the part; where the base stands face on (left, right, isometric and the
# custom view), the quad's hole where the fold took it.
check_views() {  # SHOT_PREFIX UNFOLDED WHAT
  local prefix=$1 unfolded=$2 what=$3 entry keys view name
  for entry in "ctrl+i 0 isometric" "ctrl+t 1 top" "ctrl+f 2 front" "ctrl+r 3 right" "ctrl+shift+t 4 bottom" \
               "ctrl+shift+f 5 back" "ctrl+shift+r 6 left"; do
    read -r keys view name <<<"$entry"
    "$xcheck" key "$keys"
    settle 1.5
    client_rect
    step_shot "4-$prefix-$name"
    background_at "$view" "$unfolded" || fail "$what from the $name: no background right of the part"
    case $name in
      isometric | right | left)
        ring_in_view "$view" "$unfolded" || fail "$what from the $name: no quad hole at $(project "$view" "$unfolded" 2,2,0.063@20000)" ;;
    esac
    case $name in
      isometric | top | bottom)
        bend_line_at "$view" "$unfolded" || fail "$what from the $name: no bend line at X = 18" ;;
    esac
  done
  # View/Custom Viewpoint: rotation 30, elevation 40 typed, OK.
  "$xcheck" key alt+v v
  local geo cid
  geo=$("$xcheck" wait "Custom Viewpoint" 10000) || { fail "no Custom Viewpoint dialog"; return; }
  read -r cid _ <<<"$geo"
  "$xcheck" key alt+r End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace 3 0
  "$xcheck" key alt+e End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace 4 0 Return
  "$xcheck" gone "$cid" 5000 || fail "the Custom Viewpoint dialog stayed"
  settle 1.5
  client_rect
  step_shot "4-$prefix-custom"
  expect_in "$(popup key alt+v)" "&Custom\tCtrl+Shift+I [check]" "the view after Custom Viewpoint"
  "$xcheck" key Escape Escape
  background_at 7 "$unfolded" 30 40 || fail "$what from the custom viewpoint: no background right of the part"
  bend_line_at 7 "$unfolded" 30 40 || fail "$what from the custom viewpoint: no bend line at X = 18"
  ring_in_view 7 "$unfolded" 30 40 || fail "$what from the custom viewpoint: no quad hole at $(project 7 "$unfolded" 30 40 2,2,0.063@20000)"
}

# --- 5. dimensions, their editing, a reference and undoing ------------------------------------------------------
glyphs_in_view() { value_box "$1" "$vx" "$vy" "$vw" "$vh"; }

# select_at X Y: a click on the operation at the sheet point (X, Y) selects it: its start handle
# (the Primary Reference colour) shows there.
select_at() {
  local px py
  read -r px py <<<"$(at "$1" "$2")"
  rest_at "$px" "$py"
  "$xcheck" click "$px" "$py"
  wait_colour "$px" "$py" "$dim_primary" 0
}
# let_go: a click on the view's background beside the sheet lets the selection go.
let_go() {
  "$xcheck" move $((vx + 4)) $((vy + vh / 2))
  sleep 0.4
  "$xcheck" click $((vx + 4)) $((vy + vh / 2))
  settle 1
}

# The road's two edits, as the states Undo and Redo step through: 0 as punched, 1 the quad's X
# at 2.5, 2 the rectangle's X at 12 too.
expect_edits() {  # STATE WHEN
  local state=$1 when=$2 qx=2 rx=11 gone
  [ "$state" -ge 1 ] && qx=2.5 gone=2
  [ "$state" -ge 2 ] && rx=12
  [ "$state" -eq 0 ] && gone=2.5
  let_go
  for y in 2 5; do
    hole_at "$qx" $y 0.5 || fail "$when: no quad hole at ($qx, $y)"
    hole_at "$(awk -v x="$qx" 'BEGIN { print x + 4 }')" $y 0.5 || fail "$when: no quad hole at ($qx + 4, $y)"
    hole_at "$gone" $y 0.5 && fail "$when: a quad hole at ($gone, $y)"
  done
  local c s
  c=$(at "$rx" 3) s=$(scale_top)
  read -r cx cy <<<"$c"
  [ -n "$(patch_at "$cx" "$cy" "$(awk -v s="$s" 'BEGIN { printf "%d", 0.25 * s + 0.5 }')" \
          "$(awk -v s="$s" 'BEGIN { printf "%d", 1.0 * s + 0.5 }')" 0000ff)" ] || fail "$when: the rectangle is not at ($rx, 3)"
}

step_dimensions() {
  echo "--- 5. a hole's dimensions: edited in place, by Modify Operation, a reference by the menu; Undo, Redo"
  # Unfolded, from the top; Construct/Deselect Tool: a click then selects instead of placing.
  "$xcheck" key ctrl+t F5
  settle 3
  "$xcheck" key alt+c d
  settle 1
  expect_in "$(popup key alt+c)" "&Deselect Tool [grey]" "Construct after Deselect Tool"
  "$xcheck" key Escape Escape
  client_rect
  let_go
  [ -z "$(glyphs_in_view "$dim_edge")" ] || fail "dimension values before anything is selected"
  # The quad's first hole selected: its values from the sheet's edges show, the X one (2.000)
  # below the sheet between its left edge and the hole.
  select_at 2 2 || fail "a click on the quad's hole (2, 2) did not select it"
  settle 1
  step_shot 5-quad-selected
  local a b value vxv vyv
  a=$(at 0 0) b=$(at 2 0)
  read -r ax ay <<<"$a"
  read -r bx _ <<<"$b"
  value=$(value_box "$dim_edge" "$ax" $((ay + 4)) $((bx - ax)) $((vy + vh - ay - 4)))
  [ -n "$value" ] || { fail "the quad's X value (from the sheet's left edge) does not show"; return 1; }
  read -r vxv vyv _ <<<"$value"
  # Edited in place: a click on the value opens the editor over it; 2.5 typed, Enter.
  edit_dimension_value "$vxv" "$vyv" Delete 2 . 5 Return || { fail "a click on the X value opened no editor"; step_shot 5-editor; return 1; }
  settle 2
  step_shot 5-edited
  expect_edits 1 "the quad's X edited in place"
  # Ctrl+M on the rectangle: Modify Operation, its X field (the fifth stop after the name) 12.
  select_at 11 3 || fail "a click on the rectangle did not select it"
  "$xcheck" key ctrl+m
  local geo did
  # Titled by the point it edits: "Modify Operation Startpoint".
  geo=$("$xcheck" wait "Modify Operation Startpoint" 10000) || { fail "Ctrl+M opened no Modify Operation"; step_shot 5-no-modify; return 1; }
  read -r did _ <<<"$geo"
  sleep 0.5
  "$xcheck" key Tab Tab Tab Tab Tab 1 2 Return
  "$xcheck" gone "$did" 5000 || fail "OK did not close Modify Operation"
  settle 2
  step_shot 5-modified
  expect_edits 2 "the rectangle moved by Modify Operation"
  # The context menu over the tap (not selected): the reference popup; Primary Reference marks the
  # tap as the reference the next operations are placed from (its mark in the Primary colour).
  let_go
  local menu px py
  read -r px py <<<"$(at 3 9.5)"
  menu=$(context_menu "$px" "$py")
  for item in "Primary &Reference" "&Alternate Reference" "C&lear References"; do
    expect_in "$menu" "$item" "the context menu over an operation"
  done
  # Its mark: a cross of the reference mark's colour (00ff00) centred on the tap.
  [ -z "$(patch_at "$px" "$py" 0 0 00ff00)" ] || fail "a reference mark on the tap before Primary Reference"
  "$xcheck" key r
  settle 2
  let_go
  step_shot 5-reference
  patch_at "$px" "$py" 0 0 00ff00 | awk '$3 >= 8 && $4 >= 8 { f = 1 } END { exit !f }' ||
    fail "Primary Reference left no mark on the tap at ($px, $py)"
  # Undo steps back through both edits, Redo forward again.
  local state
  for state in 1 0; do
    "$xcheck" key ctrl+z
    settle 2
    expect_edits $state "Undo back to state $state"
  done
  step_shot 5-undone
  for state in 1 2; do
    "$xcheck" key ctrl+a
    settle 2
    expect_edits $state "Redo forward to state $state"
  done
  step_shot 5-redone
}

# --- 6 and 7. reports, printing, files, the end (road_files.sh) --------------------------------
step_files() {
  # The part folded again, as the reports' golden files have it.
  "$xcheck" key F5
  settle 3
  step_shot 6-folded
  echo "--- 6. the reports against their golden files; Page Setup, Print Setup; printing to PDF"
  files_reports
  files_setup_dialogs
  files_print_report
  files_print_view
  step_shot 6-printed
  echo "--- 7. a sample by File/Open and by the recent list; a corrupt file; File/Exit"
  files_open_sample "$samples"
  files_open_recent "$samples"
  files_open_corrupt
  step_shot 7-files
  files_exit "$samples/cover-plate.qxo" "$samples/tapped-strap.qxo"
}

main() {
  step_start || return
  step_stock || return
  step_punch || return
  step_bend || return
  step_dimensions || return
}
if main && type files_exit >/dev/null 2>&1; then
  step_files
else
  # Without road_files.sh (or after a step that could not go on): File/Exit ends the program.
  step_shot last
  "$xcheck" key Escape Escape alt+f x
  finish
  status=$?
  [ $status -eq 0 ] || { fail "File/Exit ended with $status"; tail -n 30 "$work/stderr.log"; }
  grep -qi "AddressSanitizer\|runtime error" "$work/stderr.log" && { fail "the sanitizers spoke"; cat "$work/stderr.log"; }
fi
[ $failures -eq 0 ] || { echo "$failures failures (screenshots: $shots)"; exit 1; }
echo "all checks passed"
