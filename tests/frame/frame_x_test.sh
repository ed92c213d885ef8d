#!/usr/bin/env bash
# The real program under a real X server (Xvfb, the xcb platform, input through XTEST): without a
# display it says so; with one, each shipped sample shows the splash, then the frame with the main
# menu and the part where the camera puts it; the menus opened by mouse and keys show their greyed
# items; the views and the fold change the picture and the menus' marks; File/Exit ends with 0; an unreadable file says "Could not read from file." and
# leaves an untitled frame that still works; Edit/Modify Operation (Ctrl+M) moves a hole where
# the camera predicts.
# Usage: frame_x_test.sh VARENLOK XCHECK SOURCE_DIR SAMPLES_DIR SHOT_DIR   (77: no Xvfb, skipped)
set -u
program=$1 xcheck=$2 source=$3 samples=$4 shots=$5
picture=$source/src/resources/bitmaps/3.bmp
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# Without a display: one line, and not 0.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>&1)
status=$?
[ $status -ne 0 ] || fail "without a display the program exited 0"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "without a display it said more than one line: $out"

. "$(dirname "$0")/x_server.sh"
. "$(dirname "$0")/x_session.sh"

# The splash: the picture at its size in the middle of the screen, drawn from its pixel (1, 1)
# inside a 3-pixel frame; a click ends it.
check_splash() {
  local geo id x y
  geo=$("$xcheck" wait-size 360 220 20000) || { fail "no splash appeared"; return; }
  read -r id x y _ _ <<<"$geo"
  [ "$x" -eq $(((1280 - 360) / 2)) ] && [ "$y" -eq $(((1024 - 220) / 2)) ] || fail "the splash is not centred: $geo"
  local ok=0
  for _ in $(seq 1 50); do
    ok=1
    for p in "20 20" "150 60" "75 180" "100 130" "300 205"; do
      set -- $p
      want=$("$xcheck" bmppixel "$picture" $(($1 + 1)) $(($2 + 1)))
      got=$("$xcheck" pixel $((x + 3 + $1)) $((y + 3 + $2)))
      [ "$want" = "$got" ] || ok=0
    done
    [ $ok -eq 1 ] && break
    sleep 0.1
  done
  [ $ok -eq 1 ] || { "$xcheck" shot "$shots/splash.ppm"; fail "the splash does not show its picture (shot splash.ppm)"; }
  "$xcheck" click $((x + 180)) $((y + 110))
  "$xcheck" gone "$id" 5000 || fail "a click did not end the splash"
}

# The part's picture as the camera predicts it: seen from the top, the holes' rings lie where the
# part puts them (their centres span the holes' rectangle, so its width-to-height ratio is the
# part's); seen from the front, the sheet is edge-on and no hole shows as a ring; unfolding turns
# the upright flange's holes into rings too.
check_picture() {  # NAME
  local box
  "$xcheck" key ctrl+t F4
  sleep 1
  case "$1" in
    cover-plate)
      box=$(rings | ring_box)
      awk -v b="$box" 'BEGIN { split(b, v, " "); exit !(v[1] == 4 && v[2] > 1.73 && v[2] < 1.77) }' ||
        fail "cover-plate from the top: want the 4 holes' rings spanning 7 x 4 in, got $box"
      "$xcheck" key ctrl+f F4
      sleep 1
      [ -z "$(rings)" ] || fail "cover-plate from the front shows rings: $(rings | tr '\n' ' ')"
      "$xcheck" blobs 0000ff "$fx" $((fy + 50)) "$fw" $((fh - 50)) |
        awk 'NR == 1 { y = $2 } $2 - y > 2 || y - $2 > 2 { bad = 1 } END { exit bad || NR == 0 }' ||
        fail "cover-plate from the front: the holes are not on one line"
      ;;
    angle-bracket)
      box=$(rings | ring_box)
      [ "${box%% *}" -eq 2 ] || fail "the folded bracket from the top: want the base's 2 rings, got $box"
      "$xcheck" key F5
      sleep 1
      "$xcheck" key F4
      sleep 1
      box=$(rings | ring_box)
      awk -v b="$box" 'BEGIN { split(b, v, " "); exit !(v[1] == 4 && v[2] > 1.97 && v[2] < 2.03) }' ||
        fail "the unfolded bracket from the top: want 4 rings spanning 4 x 2 in, got $box"
      "$xcheck" key F5
      ;;
    tapped-strap)
      # Three drilled holes on the strap's middle line, 1.5 in apart.
      rings 800000 | sort -n | awk 'NR == 1 { x = $1; y = $2 } NR == 2 { d = $1 - x; m = $1 }
          { if ($2 - y > 2 || y - $2 > 2) bad = 1 } NR == 3 { e = $1 - m; if (e - d > 2 || d - e > 2) bad = 1 }
          END { exit bad || NR != 3 }' || fail "the strap from the top: want 3 drilled rings evenly on a line, got $(rings 800000 | tr '\n' ' ')"
      ;;
  esac
  "$xcheck" key ctrl+i F4
}

# The small dialogs the menus open: each window comes up with its title and Escape ends it.
check_small_dialogs() {
  while IFS='|' read -r keys title; do
    "$xcheck" key $keys </dev/null
    box=$("$xcheck" wait-titled "$title" 100 799 10000 </dev/null) || { fail "$keys opened no \"$title\""; continue; }
    read -r box_id _ <<<"$box"
    "$xcheck" key Escape </dev/null
    "$xcheck" gone "$box_id" 5000 </dev/null || fail "Escape did not end \"$title\""
  done <<'EOF2'
alt+h a|About Varenlok
alt+f u|Page Setup
alt+e i|Document Information
alt+v v|Custom Viewpoint
EOF2
}

for name in angle-bracket cover-plate tapped-strap; do
  echo "--- $name"
  start "$samples/$name.qxo"
  check_splash
  wait_frame || { finish; continue; }
  [ "$name" = angle-bracket ] && check_small_dialogs
  # The menus by mouse: File's title at the left of the bar.
  file=$(popup click $((fx + 14)) $((fy + 10)))
  expect_in "$file" "&Save [grey]" "File, opened by the mouse"
  expect_in "$file" "&Close" "File"
  expect_in "$file" "&1 $samples/$name.qxo" "File's recent entry"
  "$xcheck" key Escape Escape
  # The rest by their keys: each popup's line of the menu log holds the items as shown.
  while IFS='|' read -r key what items; do
    shown=$(popup key "$key")
    IFS=';' read -ra wanted <<<"$items"
    for item in "${wanted[@]}"; do expect_in "$shown" "$item" "$what"; done
    "$xcheck" key Escape Escape
  done <<'MENUS'
alt+e|Edit|&Undo\tCtrl+Z [grey];&Redo\tCtrl+A [grey];Cu&t\tCtrl+X [grey];&Copy\tCtrl+C [grey];&Paste\tCtrl+V [grey];&Delete\tDel [grey];&Modify Operation...\tEnter [grey];&Stock...
alt+v|View|&Isometric -3D\tCtrl+I [check];Custom &Viewpoint...
alt+c|Construct|Select &Tool...\tCtrl+Shift+S;Select &Pattern [grey];&Deselect Tool [grey];&Add Operation...\tCtrl+Shift+A [grey];Un&fold\tF5;Auto &Rebuild [check]
alt+o|Options|&Environment...;D&XF Output...
alt+w|Window|&Cascade [grey];&Tile [grey];&Design [check]
alt+h|Help|&Contents;&About Varenlok...
MENUS
  check_picture "$name"
  # The eight views and the fold by their keys, seen in the menus' marks.
  for step in "ctrl+t|&Top\tCtrl+T [check]" "ctrl+f|&Front\tCtrl+F [check]" "ctrl+r|&Right\tCtrl+R [check]" \
              "ctrl+shift+t|&Bottom\tCtrl+Shift+T [check]" "ctrl+shift+f|B&ack\tCtrl+Shift+F [check]" \
              "ctrl+shift+r|&Left\tCtrl+Shift+R [check]" "ctrl+shift+i|&Custom\tCtrl+Shift+I [check]" \
              "ctrl+i|&Isometric -3D\tCtrl+I [check]"; do
    "$xcheck" key "${step%%|*}" F4
    expect_in "$(popup key alt+v)" "${step#*|}" "the view after ${step%%|*}"
    "$xcheck" key Escape Escape
  done
  "$xcheck" key F5
  expect_in "$(popup key alt+c)" "&Fold\tF5" "Construct after F5"
  "$xcheck" key Escape Escape alt+f x
  finish
  status=$?
  [ $status -eq 0 ] || { fail "$name: File/Exit ended with $status"; cat "$work/stderr.log"; }
done

echo "--- an unreadable file"
printf 'not an operations file' >"$work/junk.qxo"
start "$work/junk.qxo"
check_splash
if wait_frame; then
  # The reader's own message, then the frame's: each box answered with a click on its OK button.
  answer_message_boxes 20000
  [ $boxes -ge 1 ] || fail "no message box appeared"
  "$xcheck" move $((fx + fw / 2)) $((fy + fh / 2))
  file=$(popup key alt+f)
  expect_in "$file" "&Print... [grey]" "File of the untitled frame"
  case "$file" in *"&Save"*) fail "the untitled frame has the main menu: $file" ;; esac
  "$xcheck" key x
fi
finish
status=$?
[ $status -eq 0 ] || { fail "after the unreadable file File/Exit ended with $status"; cat "$work/stderr.log"; }

# The message's text, answered by the auto-answer hook.
rm -f "$work/answers.log"
start VARENLOK_AUTOANSWER="$work/answers.log" "$work/junk.qxo"
if wait_frame; then
  for _ in $(seq 1 50); do
    grep -q "Could not read from file." "$work/answers.log" 2>/dev/null && break
    sleep 0.1
  done
  grep -q "Could not read from file." "$work/answers.log" 2>/dev/null || fail "no \"Could not read from file.\""
  "$xcheck" close "$frame_id"
fi
finish
status=$?
[ $status -eq 0 ] || fail "closing the frame ended with $status"

echo "--- Edit/Modify Operation (Ctrl+M) on a hole"
# The cover plate from the top: its four holes' rings span 7 in across. HOLE1, at (0.5, 0.5), is
# the lower left ring; Ctrl+M on it opens Modify Operation, whose X field (the fifth stop after the
# name) takes 2.5 (off the inch grid, whose lines would cross the ring); OK rebuilds and the ring
# stands 2 in further right, by the same scale.
start "$samples/cover-plate.qxo"
check_splash
if wait_frame; then
  "$xcheck" key ctrl+t F4
  sleep 1
  before=$(rings)
  read -r left right low <<<"$(awk 'NR == 1 { l = $1; r = $1; b = $2 } { if ($1 < l) l = $1; if ($1 > r) r = $1;
      if ($2 > b) b = $2 } END { print l, r, b }' <<<"$before")"
  hole=$(awk -v l="$left" -v b="$low" '$1 - l <= 2 && l - $1 <= 2 && $2 - b <= 2 && b - $2 <= 2 { print $1, $2 }' <<<"$before")
  if [ "$(wc -l <<<"$before")" -ne 4 ] || [ -z "$hole" ]; then
    fail "Modify Operation: want the 4 rings of the cover plate, got $(tr '\n' ' ' <<<"$before")"
  else
    read -r hx hy <<<"$hole"
    "$xcheck" click "$hx" "$hy"
    sleep 0.5
    "$xcheck" key ctrl+m
    if dialog=$("$xcheck" wait-titled "Modify Operation" 1 4000 10000); then
      read -r dialog_id _ <<<"$dialog"
      "$xcheck" key Tab Tab Tab Tab Tab 2 . 5 Return
      "$xcheck" gone "$dialog_id" 5000 || fail "OK did not close Modify Operation"
      sleep 2
      "$xcheck" click $((left - 70)) "$hy"  # a press beside the sheet lets the hole go: its ring is drawn plain
      sleep 1
      want=$(awk -v l="$left" -v r="$right" 'BEGIN { printf "%d", l + 2 * (r - l) / 7 + 0.5 }')
      after=$(rings)
      awk -v x="$want" -v y="$hy" '$1 - x <= 3 && x - $1 <= 3 && $2 - y <= 3 && y - $2 <= 3 { found = 1 }
          END { exit !found }' <<<"$after" ||
        fail "Modify Operation: want HOLE1's ring at ($want, $hy), got $(tr '\n' ' ' <<<"$after")"
      awk -v x="$hx" -v y="$hy" '$1 - x <= 2 && x - $1 <= 2 && $2 - y <= 2 && y - $2 <= 2 { found = 1 }
          END { exit found }' <<<"$after" || fail "Modify Operation: a ring is still where HOLE1 was"
    else
      fail "Ctrl+M on a selected hole did not open Modify Operation"
    fi
  fi
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=""
fi

[ $failures -eq 0 ] || { "$xcheck" shot "$shots/last.ppm"; echo "$failures failures (shot last.ppm)"; exit 1; }
echo "all checks passed"
