#!/usr/bin/env bash
# The tool bar of the real program under a real X server, by real mouse and key input: the sheet
# library's button starts a part through Select Stock; the part view shows the blank, the stock
# pane describes it and the tool bar shows the machines; punch, a tool, a size and a pattern are
# chosen; Edit/Stock changes the blank and Undo brings it back. Then the start-up with a missing
# library (string 13, the others go on) and with none that loads (exit code 2, no crash).
# Usage: tool_bar_x_test.sh VARENLOK XCHECK SHOT_DIR   (77: no Xvfb, skipped)
set -u
program=$1 xcheck=$2 shots=$3
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
. "$(dirname "$0")/x_server.sh"
. "$(dirname "$0")/x_session.sh"

echo "--- a new part from the sheet library's button"
start
dismiss_splash
if wait_frame; then
  # Before a part: the libraries' buttons (the sheet's light top face), no machines (no red ram).
  [ -z "$(blobs b02020 "$fx" "$fy" 400 90)" ] || fail "machine buttons before a part"
  new_sheet_part 24 12
  [ "$(blobs b02020 "$fx" "$fy" 400 90 | wc -l)" -ge 2 ] || fail "the tool bar does not show the brake and punch presses"
  first=$(blank_box)
  [ -n "$first" ] || fail "the part view shows no blank"
  # The stock pane (x from client width - 458, 94 wide, along the bottom) has its text.
  [ -n "$(blobs 000000 $((fx + fw - 458)) $((fy + fh - 21)) 94 18)" ] || fail "the stock pane is empty"
  expect_in "$(popup key alt+c m)" "&Punch\tCtrl+Shift+P [check]" "punch is the current machine"
  "$xcheck" key Escape Escape Escape
  # Punch (already current), the square punch, its next size, the pair pattern.
  "$xcheck" click $((ox + 114)) $((oy + 16))
  "$xcheck" click $((ox + 206)) $((oy + 16))
  sleep 0.5
  construct=$(popup key alt+c)
  expect_in "$construct" "&Add Operation...\tCtrl+Shift+A" "a tool is chosen"
  expect_out "$construct" "&Add Operation...\tCtrl+Shift+A [grey]" "a tool is chosen"
  "$xcheck" key Escape Escape
  before=$(blobs 000000 $((ox + 312)) $((oy + 6)) 160 22)
  "$xcheck" click $((ox + 400)) $((oy + 17))
  sleep 0.5
  "$xcheck" key Down Return
  sleep 0.5
  after=$(blobs 000000 $((ox + 312)) $((oy + 6)) 160 22)
  [ "$before" != "$after" ] || fail "the size list shows the same size after choosing another"
  "$xcheck" click $((ox + 536)) $((oy + 16))
  sleep 0.5
  expect_in "$(popup key alt+c p)" "P&air [check]" "the pair pattern is chosen"
  "$xcheck" key Escape Escape Escape
  # Edit/Stock: a longer blank; Undo gives the first one back.
  "$xcheck" key alt+e s
  fill_select_stock 48 12
  longer=$(blank_box)
  [ -n "$longer" ] && [ "$longer" != "$first" ] || fail "Edit/Stock did not change the blank ($first, then $longer)"
  "$xcheck" move $((fx + fw / 2)) $((fy + fh / 2))
  "$xcheck" key ctrl+z
  sleep 1.5
  again=$(blank_box)
  [ "$again" = "$first" ] || fail "Undo did not bring the blank back ($first, $longer, then $again)"
  "$xcheck" shot "$shots/toolbar-part.ppm"  # kept for a look at the last state
  "$xcheck" key alt+f x
fi
finish
status=$?
[ $status -eq 0 ] || { fail "the part's program ended with $status"; cat "$work/stderr.log"; }

echo "--- a listed library that is missing, then none that loads"
progdir=$(dirname "$program")
for case in missing none; do
  dir="$work/prog-$case"
  mkdir -p "$dir"
  ln -sf "$progdir"/* "$dir"/ 2>/dev/null
  rm -f "$dir/machine.reg"
  sheet_lib=$(sed -n 's/^"Stock1"="\(.*\)"$/\1/p' "$progdir/machine.reg")
  {
    echo '[SOFTWARE\Varenlok\Varenlok\2.0\stock]'
    echo "\"Stock1\"=\"$dir/gone/libsheet.so\""
    [ $case = missing ] && echo "\"Stock2\"=\"$sheet_lib\""
  } >"$dir/machine.reg"
  rm -f "$work/answers.log"
  start VARENLOK_PROGDIR="$dir" VARENLOK_AUTOANSWER="$work/answers.log"
  if [ $case = missing ]; then
    wait_frame && "$xcheck" close "$frame_id"
    finish
    status=$?
    [ $status -eq 0 ] || fail "with one library missing the program ended with $status"
  else
    finish
    status=$?
    [ $status -eq 2 ] || fail "with no library that loads the program ended with $status, not 2"
    grep -q "Could not open: TOOLBAR" "$work/answers.log" || fail "no \"Could not open: TOOLBAR\""
  fi
  grep -q "Error reading stock libraries.\\\\n$dir/gone/libsheet.so\\\\n may have been moved or deleted." "$work/answers.log" ||
    { fail "$case: no string 13 for the missing library"; cat "$work/answers.log"; }
  grep -qi "AddressSanitizer\|runtime error" "$work/stderr.log" && { fail "$case: the sanitizers spoke"; cat "$work/stderr.log"; }
done

[ $failures -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "all checks passed"
