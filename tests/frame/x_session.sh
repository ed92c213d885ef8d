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
