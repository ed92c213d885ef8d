# Sourced by the scripts that drive the real program under X, after x_server.sh: starting the
# program for a fresh user, waiting for its end, the splash, the frame, popups by the menu log, and
# the patches of colour (the blank's edges, the holes' rings) the checks look for.
# The script sets $program, $xcheck and $shots, and defines fail().
export VARENLOK_MENULOG=$work/menus.log

# start [VAR=VALUE...] [ARGS...]: the program for a fresh user (no settings, so the default shop
# and the default placement apply), with the variables set and the arguments given.
start() {
  local vars=()
  while [ $# -gt 0 ] && [[ "$1" == [A-Z_]*=* ]]; do
    vars+=("$1")
    shift
  done
  rm -rf "$work/home" "$work/menus.log"
  mkdir -p "$work/home"
  env XDG_CONFIG_HOME="$work/home" XDG_DATA_HOME="$work/home" "${vars[@]}" "$program" "$@" 2>"$work/stderr.log" &
  pid=$!
}

# Waits for the program's end: its exit status, or 124 when it does not end within 30 s.
finish() {
  for _ in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    wait "$pid" 2>/dev/null
    pid=""
    return 124
  fi
  wait "$pid"
  local s=$?
  pid=""
  return $s
}

# Opens a popup with the given input and prints its line of the menu log (the last one written
# once the log has settled: a popup may be filled more than once as it opens).
popup() {
  : >"$work/menus.log"
  "$xcheck" "$@"
  for _ in $(seq 1 30); do
    if [ -s "$work/menus.log" ]; then
      sleep 0.3
      tail -n1 "$work/menus.log"
      return 0
    fi
    sleep 0.1
  done
  echo "(no popup opened)"
  return 1
}

expect_in() {  # TEXT WANTED WHAT
  case "$1" in *"$2"*) ;; *) fail "$3: \"$2\" not in: $1" ;; esac
}
expect_out() {  # TEXT UNWANTED WHAT
  case "$1" in *"$2"*) fail "$3: \"$2\" in: $1" ;; esac
}

# The splash ends by a click.
dismiss_splash() {
  local geo id x y
  geo=$("$xcheck" wait-size 360 220 20000) || { fail "no splash appeared"; return; }
  read -r id x y _ _ <<<"$geo"
  "$xcheck" click $((x + 180)) $((y + 110))
  "$xcheck" gone "$id" 5000 || fail "a click did not end the splash"
}

# answer_message_boxes FIRST_MS: each message box (a small "Varenlok" window) answered by a click on
# its OK button until no other comes; the first waited for up to FIRST_MS, each next up to 3 s.
# Sets boxes to their count (a box that stays, or more than five, is a failure).
answer_message_boxes() {
  local box box_id bx by bw bh
  boxes=0
  while box=$("$xcheck" wait-titled Varenlok 1 799 $([ $boxes -eq 0 ] && echo "$1" || echo 3000)); do
    read -r box_id bx by bw bh <<<"$box"
    "$xcheck" click $((bx + bw - 50)) $((by + bh - 22))
    "$xcheck" gone "$box_id" 5000 || { fail "a click on OK did not close the message box"; break; }
    boxes=$((boxes + 1))
    [ $boxes -lt 5 ] || { fail "message boxes without end"; break; }
  done
}

# The frame: sets frame_id, fx, fy, fw, fh and puts the pointer in its middle.
frame_id=""
wait_frame() {
  local geo
  geo=$("$xcheck" wait-titled Varenlok 800 4000 20000) || { fail "no frame appeared"; return 1; }
  read -r frame_id fx fy fw fh <<<"$geo"
  "$xcheck" move $((fx + fw / 2)) $((fy + fh / 2))
  sleep 0.5
}

# Patches of a colour in a rectangle, largest first: "CX CY W H RRGGBB" lines (the last field is
# the colour at the patch's middle).
blobs() { "$xcheck" blobs "$@"; }

# The round rings of a colour (punch 0000ff by default, drill 800000) inside the part view (the frame
# below its menu bar): "CX CY" for each patch as wide as it is high with the background (or a grid
# line, which passes through a hole on the grid) at its middle.
rings() {
  "$xcheck" blobs "${1:-0000ff}" "$fx" $((fy + 50)) "$fw" $((fh - 50)) |
    awk '$3 >= 8 && ($3 - $4 <= 2 && $4 - $3 <= 2) && ($5 == "ffffff" || $5 == "c0c0c0") { print $1, $2 }'
}

# The rings' box: "COUNT WIDTH/HEIGHT" of the rectangle their centres span.
ring_box() {
  awk '{ n++; if (n == 1 || $1 < x0) x0 = $1; if (n == 1 || $1 > x1) x1 = $1;
         if (n == 1 || $2 < y0) y0 = $2; if (n == 1 || $2 > y1) y1 = $2 }
       END { printf "%d %.3f\n", n, (y1 > y0) ? (x1 - x0) / (y1 - y0) : 0 }'
}

# The tool bar's origin (ox, oy: where the client starts), found by the STOCK button's light top
# face, whose centre lies at (22, 15) of the tool bar.
find_tool_bar() {
  local stock cx cy
  stock=$(blobs c4d2e4 "$fx" "$fy" 200 90 | head -n1)
  [ -n "$stock" ] || { fail "no STOCK button on the tool bar"; return 1; }
  read -r cx cy _ <<<"$stock"
  ox=$((cx - 22)) oy=$((cy - 15))
}

# The largest black patch of the part view (the blank's edges): "W H", empty when none.
blank_box() { blobs 000000 $((fx + 4)) $((oy + 60)) $((fw - 8)) $((fh - (oy - fy) - 100)) | awk 'NR == 1 { print $3, $4 }'; }

# Select Stock: the length (and width) typed over the fields' texts, then OK (Enter).
fill_select_stock() {  # LENGTH WIDTH
  local geo="" box bx by bw bh sid
  # A warning about the default stock (a box of its own, before the dialog shows) is answered first.
  for _ in $(seq 1 40); do
    geo=$("$xcheck" wait "Select Stock" 300) && break
    if box=$("$xcheck" wait Warning 200); then
      read -r _ bx by bw bh <<<"$box"
      "$xcheck" click $((bx + bw - 50)) $((by + bh - 22))  # its OK
    fi
  done
  [ -n "$geo" ] || { fail "Select Stock did not open"; "$xcheck" shot "$shots/select-stock.ppm"; return 1; }
  sleep 0.5
  "$xcheck" key alt+l End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
  "$xcheck" key $(echo "$1" | sed 's/./& /g')
  "$xcheck" key alt+w End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
  "$xcheck" key $(echo "$2" | sed 's/./& /g')
  "$xcheck" key alt+l Return
  read -r sid _ <<<"$geo"
  "$xcheck" gone "$sid" 5000 || { fail "Select Stock stayed open after OK"; "$xcheck" shot "$shots/select-stock.ppm"; return 1; }
  sleep 1
}

# A new part from the sheet library's button, LENGTH by WIDTH: the tool bar found (ox, oy).
new_sheet_part() {  # LENGTH WIDTH
  local sheet sx sy
  sheet=$(blobs c4d2e4 "$fx" "$fy" 200 90 | head -n1)
  [ -n "$sheet" ] || { "$xcheck" shot "$shots/toolbar-start.ppm"; fail "no sheet button on the tool bar"; return 1; }
  read -r sx sy _ <<<"$sheet"
  "$xcheck" click "$sx" "$sy"
  fill_select_stock "$1" "$2" && find_tool_bar
}

# --- dimensions and references
# The selected operation's dimensions in the part view, with the default colour options: the
# Primary Reference colour (the start point's lines, arrows and handle; the value of a dimension
# from another operation), the Alternate Reference colour (the end point's), the Edge Reference
# colour (the value of one from a stock edge), the inverse of the white background (the value of
# one from the origin) and the in-place editor's selected text.
dim_primary=ff0000 dim_alternate=0000ff dim_edge=00ff00 dim_inverse=000000 dim_editor=000080

# colour_near X Y COLOUR [R]: 0 when a pixel of COLOUR lies within R (default 1) pixels of (X, Y).
colour_near() {
  local r=${4:-1}
  [ -n "$("$xcheck" blobs "$3" $(($1 - r)) $(($2 - r)) $((2 * r + 1)) $((2 * r + 1)))" ]
}

# wait_colour X Y COLOUR [R] [TENTHS]: polls colour_near until it holds (0), or 1 after TENTHS
# tenths of a second (default 50). wait_no_colour: the same until it no longer holds.
wait_colour() {
  for _ in $(seq 1 "${5:-50}"); do
    colour_near "$1" "$2" "$3" "${4:-1}" && return 0
    sleep 0.1
  done
  return 1
}
wait_no_colour() {
  for _ in $(seq 1 "${5:-50}"); do
    colour_near "$1" "$2" "$3" "${4:-1}" || return 0
    sleep 0.1
  done
  return 1
}

# ring_at X Y: 0 when one of the rings read on stdin (rings' "CX CY" lines) lies within 2 pixels
# of (X, Y).
ring_at() {
  awk -v x="$1" -v y="$2" '$1 - x <= 2 && x - $1 <= 2 && $2 - y <= 2 && y - $2 <= 2 { f = 1 } END { exit !f }'
}

# rest_at X Y: the pointer moved there and left still a moment, so that the view's hover (which
# decides what a press will do) has seen it.
rest_at() {
  "$xcheck" move "$1" "$2"
  sleep 0.4
}

# select_hole_at X Y: a click on the ring centred there selects the hole; 0 when its start
# handle (a filled disc of the Primary Reference colour, radius 6) then shows at its centre.
select_hole_at() {
  rest_at "$1" "$2"
  "$xcheck" click "$1" "$2"
  wait_colour "$1" "$2" "$dim_primary" 0 && wait_colour $(($1 + 4)) "$2" "$dim_primary" 0
}

# let_go_at X Y: a click on an empty place of the view (nothing, not the sheet) lets the
# selection go; 0 when the Primary Reference colour is then gone from the view (no handle, no
# dimension is left drawn); 1 when some stays (a leftover, or a reference mark: it has that colour).
let_go_at() {
  rest_at "$1" "$2"
  "$xcheck" click "$1" "$2"
  for _ in $(seq 1 50); do
    [ -z "$("$xcheck" blobs "$dim_primary" "$fx" $((fy + 50)) "$fw" $((fh - 80)))" ] && return 0
    sleep 0.1
  done
  return 1
}

# value_box COLOUR X Y W H: the box around the glyphs of COLOUR (a dimension's value) inside the
# rectangle, as "CX CY W H", empty when there are none; patches wider than 12 or higher than 16
# pixels (lines, arrows) are not glyphs.
value_box() {
  "$xcheck" blobs "$@" | awk '$3 <= 12 && $4 <= 16 && $4 >= 5 {
      l = $1 - int($3 / 2); r = l + $3 - 1; t = $2 - int($4 / 2); b = t + $4 - 1
      if (n++ == 0 || l < x0) x0 = l; if (n == 1 || r > x1) x1 = r
      if (n == 1 || t < y0) y0 = t; if (n == 1 || b > y1) y1 = b }
    END { if (n) printf "%d %d %d %d\n", (x0 + x1) / 2, (y0 + y1) / 2, x1 - x0 + 1, y1 - y0 + 1 }'
}

# edit_dimension_value X Y KEYS...: a click on a dimension's value at (X, Y) opens the in-place
# editor over it with the value selected (the editor's colour within 12 pixels); then KEYS are
# typed (xcheck key names: "Delete 1 . 5 Return", "3 Escape"). 1, with nothing typed, when no
# editor opened.
edit_dimension_value() {
  local x=$1 y=$2
  shift 2
  rest_at "$x" "$y"
  "$xcheck" click "$x" "$y"
  wait_colour "$x" "$y" "$dim_editor" 12 30 || return 1
  [ $# -eq 0 ] || "$xcheck" key "$@"
}

# drag_arrow_to AX AY X Y: the pointer rests on a dimension's draggable (second) arrow at
# (AX, AY), the button goes down there, the pointer moves to (X, Y) in 20 steps and the button is
# let go: that arrow's end is dropped there (on an operation, a stock edge). Returns once the
# view has had a moment to repaint.
drag_arrow_to() {
  rest_at "$1" "$2"
  "$xcheck" drag "$1" "$2" "$3" "$4" 20
  sleep 1
}

# context_menu X Y: the pointer rests at (X, Y) and a right click there opens the part view's
# context menu; prints the popup's line of the menu log (its items as shown), which stays open.
context_menu() {
  rest_at "$1" "$2"
  popup click "$1" "$2" 3
}

# --- adding operations
# Placing operations with the mouse as a user does: the tool bar's machine, tool, size and pattern
# chosen by clicks (the default shop's layout: STOCK, then brake, drill, punch; four tools of the
# machine's page and MORE; the size list; the pattern buttons or the angle list), and points given
# in inches on the part seen from the top, mapped to the screen by the calibration of the view.

# until_true SECONDS CMD...: CMD every 0.2 s until it succeeds (0), or 1 after SECONDS.
until_true() {
  local end=$((SECONDS + $1))
  shift
  while :; do
    "$@" && return 0
    [ $SECONDS -lt $end ] || return 1
    sleep 0.2
  done
}

# The part view's picture area (below the tool bar, above the status bar): view_x view_y view_w view_h.
view_area() { view_x=$((fx + 4)) view_y=$((oy + 60)) view_w=$((fw - 8)) view_h=$((fh - (oy - fy) - 100)); }

# pointer_off_view: the pointer onto the tool bar's empty end, so that the placement feedback goes.
pointer_off_view() { "$xcheck" move $((fx + fw - 60)) $((oy + 16)); }

# choose_machine brake|drill|punch: its tool bar button clicked. Sets tool_bar_combo_x (where the
# size list starts: after four tools and MORE for brake and punch, after the drill's two tools).
choose_machine() {
  local at
  case "$1" in
    brake) at=66 tool_bar_combo_x=310 ;;
    drill) at=90 tool_bar_combo_x=238 ;;
    punch) at=114 tool_bar_combo_x=310 ;;
    *) fail "choose_machine: no machine \"$1\""; return 1 ;;
  esac
  "$xcheck" click $((ox + at)) $((oy + 16))
  sleep 0.5
}

# choose_tool N: the Nth tool button (1 to 4) of the machine's shown page pressed (punch: 1 round,
# 2 square, 3 oval, 4 rectangle; brake: 1 angle brake; drill: 1 drill, 2 tap). Pressing the pressed
# tool again lets it go.
choose_tool() {
  "$xcheck" click $((ox + 182 + 24 * ($1 - 1))) $((oy + 16))
  sleep 0.5
}

# choose_size N: the size list dropped by a click and its line N taken (0 the first; the lines are
# sorted as text, e.g. the round punch's "0.500 dia" is line 14, the angle brake's "0.062 R, 0.500 V"
# line 2).
choose_size() {
  local keys=(Home) i
  for ((i = 0; i < $1; i++)); do keys+=(Down); done
  "$xcheck" click $((ox + ${tool_bar_combo_x:-310} + 90)) $((oy + 17))
  sleep 0.5
  "$xcheck" key "${keys[@]}" Return
  sleep 0.5
}

# choose_pattern single|pair|quad|array: its button (after the size list) pressed.
choose_pattern() {
  local n
  case "$1" in single) n=0 ;; pair) n=1 ;; quad) n=2 ;; array) n=3 ;; *) fail "choose_pattern: \"$1\""; return 1 ;; esac
  "$xcheck" click $((ox + ${tool_bar_combo_x:-310} + 202 + 24 * n)) $((oy + 16))
  sleep 0.5
}

# top_view: the part seen from the top and zoomed to fit (Ctrl+T, F4), the pointer off the view.
top_view() {
  pointer_off_view
  "$xcheck" key ctrl+t F4
  sleep 1
}

# calibrate_view X0 Y0 X1 Y1: the view seen from the top, the box of its black pixels (the part's
# edges; the pointer off the view) taken as the rectangle from (X0, Y0) to (X1, Y1) in inches (X to
# the right, Y up). Sets cal_left, cal_bottom (the pixel of (X0, Y0)), cal_sx, cal_sy (pixels per
# inch) and cal_w, cal_h (the box's size in pixels); 1 when the view shows no black.
calibrate_view() {
  local box x0 y0 x1 y1
  view_area
  box=$("$xcheck" box 000000 "$view_x" "$view_y" "$view_w" "$view_h")
  [ "$box" != 0 ] && [ -n "$box" ] || return 1
  read -r x0 y0 x1 y1 _ <<<"$box"
  cal_left=$x0 cal_bottom=$y1 cal_w=$((x1 - x0 + 1)) cal_h=$((y1 - y0 + 1))
  cal_x0=$1 cal_y0=$2
  cal_sx=$(awk -v w="$cal_w" -v a="$1" -v b="$3" 'BEGIN { print (w - 1) / (b - a) }')
  cal_sy=$(awk -v h="$cal_h" -v a="$2" -v b="$4" 'BEGIN { print (h - 1) / (b - a) }')
}

# inch_to_pixel X Y: the screen pixel "PX PY" of the point (X, Y) in inches, by the calibration.
inch_to_pixel() {
  awk -v x="$1" -v y="$2" -v l="$cal_left" -v b="$cal_bottom" -v sx="$cal_sx" -v sy="$cal_sy" \
      -v x0="$cal_x0" -v y0="$cal_y0" 'BEGIN { printf "%d %d\n", l + (x - x0) * sx + 0.5, b - (y - y0) * sy + 0.5 }'
}

# point_at X Y: the pointer moved onto the point (X, Y) in inches.
point_at() {
  local px py
  read -r px py <<<"$(inch_to_pixel "$1" "$2")"
  "$xcheck" move "$px" "$py"
}

# punch_at X Y: the current tool placed by a click at (X, Y) in inches (snapped as the program snaps).
punch_at() {
  local px py
  read -r px py <<<"$(inch_to_pixel "$1" "$2")"
  "$xcheck" move "$px" "$py"
  sleep 0.3
  "$xcheck" click "$px" "$py"
}

# drag_place X0 Y0 X1 Y1: the current tool placed by a press at (X0, Y0), a drag in eight steps and
# the release at (X1, Y1): a pattern's extent (Quad: holes at the four corners) or a brake's length.
drag_place() {
  local px py qx qy
  read -r px py <<<"$(inch_to_pixel "$1" "$2")"
  read -r qx qy <<<"$(inch_to_pixel "$3" "$4")"
  "$xcheck" move "$px" "$py"
  sleep 0.3
  "$xcheck" drag "$px" "$py" "$qx" "$qy" 8
}

# turn_tool N X Y: N right clicks at (X, Y) while placing: the tool turns by the major rotation
# (90 degrees for a fresh user) each time. A brake turns the piece on the left of its line as it
# stands (rotation 0: the piece at smaller X); turned twice, the piece at larger X.
turn_tool() {
  local px py i
  read -r px py <<<"$(inch_to_pixel "$2" "$3")"
  "$xcheck" move "$px" "$py"
  sleep 0.3
  for ((i = 0; i < $1; i++)); do
    "$xcheck" click "$px" "$py" 3
    sleep 0.3
  done
}

# brake_across X Y0 Y1: the current brake tool placed along the line x = X by a drag from (X, Y0)
# to (X, Y1), both beyond the blank's edges so that the bend crosses the sheet.
brake_across() { drag_place "$1" "$2" "$1" "$3"; }

# colour_around RRGGBB X Y HALF: the pixels of that colour within HALF inches of (X, Y):
# "CX CY W H" of their box, empty when there is none.
colour_around() {
  local px py r out
  read -r px py <<<"$(inch_to_pixel "$2" "$3")"
  r=$(awk -v h="$4" -v s="$cal_sx" 'BEGIN { printf "%d", h * s + 0.5 }')
  out=$("$xcheck" box "$1" $((px - r)) $((py - r)) $((2 * r + 1)) $((2 * r + 1)))
  [ "$out" = 0 ] || awk '{ printf "%d %d %d %d\n", ($1 + $3) / 2, ($2 + $4) / 2, $3 - $1 + 1, $4 - $2 + 1 }' <<<"$out"
}

# rings_at X Y [X Y ...]: 0 when the view's punched rings (blue) are exactly at the points given in
# inches, each centre within 2 pixels of the point's pixel.
rings_at() {
  local got want
  got=$(rings)
  want=$(while [ $# -ge 2 ]; do inch_to_pixel "$1" "$2"; shift 2; done)
  awk -v got="$got" '
    BEGIN { n = split(got, g, "\n"); for (i = 1; i <= n; i++) if (g[i] != "") { split(g[i], p, " "); gx[++m] = p[1]; gy[m] = p[2] } }
    { w++; found = 0
      for (i = 1; i <= m; i++) if (!used[i] && gx[i] - $1 <= 2 && $1 - gx[i] <= 2 && gy[i] - $2 <= 2 && $2 - gy[i] <= 2) { used[i] = 1; found = 1; break }
      if (!found) bad = 1 }
    END { exit bad || w != m }' <<<"$want"
}
# expect_rings WHAT X Y [X Y ...]: rings_at within 15 s, else a failure naming WHAT.
expect_rings() {
  local what=$1
  shift
  until_true 15 rings_at "$@" ||
    fail "$what: want rings at the pixels $(while [ $# -ge 2 ]; do inch_to_pixel "$1" "$2"; shift 2; done | tr '\n' ' ')got $(rings | tr '\n' ' ')"
}

# --- files and reports

# Types TEXT by real keys (letters, digits and the marks of a path).
type_text() {  # TEXT
  local keys=() c i
  for ((i = 0; i < ${#1}; i++)); do
    c=${1:i:1}
    case "$c" in
      [a-z0-9/.,=-] | " ") keys+=("$c") ;;  # a single character names its own key
      [A-Z]) keys+=("shift+${c,,}") ;;
      _) keys+=(shift+-) ;;
      "&") keys+=(shift+7) ;;
      *) fail "type_text: no key for \"$c\""; return 1 ;;
    esac
  done
  "$xcheck" key "${keys[@]}"
}

# Waits until FILE exists and has stopped growing: 0, or 1 after 20 s.
wait_written() {  # FILE
  local size last=-1
  for _ in $(seq 1 100); do
    size=$(stat -c %s "$1" 2>/dev/null || echo -1)
    [ "$size" -gt 0 ] && [ "$size" -eq "$last" ] && return 0
    last=$size
    sleep 0.2
  done
  return 1
}
