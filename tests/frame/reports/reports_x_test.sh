#!/usr/bin/env bash
# The reports in the real program under a real X server (Xvfb, the xcb platform, keys through
# XTEST): F10, F11 and F12 write the three report files and open their windows; pressing one again
# only brings its window forward (the file is not written again); a change of the part (Unfold,
# F5) rewrites the open reports; End, Home, Page Down and Page Up move the text in the window.
# Usage: reports_x_test.sh VARENLOK XCHECK SAMPLES_DIR SHOT_DIR   (77: no Xvfb, skipped)
set -u
program=$1 xcheck=$2 samples=$3 shots=$4
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
. "$(dirname "$0")/../x_server.sh"

# The program's directory of its own, so that the report files of parallel runs never meet: what
# lies beside the program (its data, its libraries, machine.reg) is linked in.
bin=$(dirname "$program")
mkdir -p "$work/prog" "$work/home"
for f in "$bin"/*; do
  case "$f" in *.TXT) ;; *) ln -s "$f" "$work/prog/" ;; esac
done
export VARENLOK_PROGDIR=$work/prog
XDG_CONFIG_HOME=$work/home XDG_DATA_HOME=$work/home "$program" "$samples/angle-bracket.qxo" 2>"$work/stderr.log" &
pid=$!

# The splash ends by a click, then the frame.
if geo=$("$xcheck" wait-size 360 220 20000); then
  read -r id x y _ _ <<<"$geo"
  "$xcheck" click $((x + 180)) $((y + 110))
  "$xcheck" gone "$id" 5000 || fail "the splash did not end"
fi
frame=$("$xcheck" wait-titled Varenlok 800 4000 20000) || { fail "no frame appeared"; exit 1; }
read -r frame_id fx fy fw fh <<<"$frame"
"$xcheck" move $((fx + fw / 2)) $((fy + fh / 2))
sleep 0.5

# Waits until the report file holds the text: 0, or 1 after 10 s.
wait_for() {  # FILE TEXT
  for _ in $(seq 1 100); do
    grep -qF -- "$2" "$work/prog/$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

"$xcheck" key F12
wait_for MECHRPT.TXT "V A R E N L O K    M E C H A N I C A L    R E P O R T" || fail "F12 wrote no mechanical report"
# Folded, the bracket's flange stands 3.0525 inches high (the golden file's figure).
grep -qF "  [   0.0000Z   3.0525Z ]      Z:   3.0525" "$work/prog/MECHRPT.TXT" || fail "the folded box is not in the report"
"$xcheck" key F10
wait_for OPRPT.TXT "Machine: Turret Punch Press" || fail "F10 wrote no operations report"
grep -qF "    ID: BEND                Rotation: 180.00     Brake angle:  90.00" "$work/prog/OPRPT.TXT" ||
  fail "the operations report has no bend line"
"$xcheck" key F11
wait_for COSTRPT.TXT "C O S T    S U M M A R Y" || fail "F11 wrote no cost report"
grep -qF "Brake setup                 0:10:15            26.17               0.65" "$work/prog/COSTRPT.TXT" ||
  fail "the cost report has no brake set-up"

# Again while open: only brought forward, the file not written again (its time stays).
before=$(stat -c %y "$work/prog/OPRPT.TXT")
sleep 1.1
"$xcheck" key F10
sleep 1.5
[ "$(stat -c %y "$work/prog/OPRPT.TXT")" = "$before" ] || fail "F10 on an open report wrote its file again"

# A change of the part: unfolded, the box is the flat blank's, in every open report.
"$xcheck" key F5
wait_for MECHRPT.TXT "  [   0.0000Z   0.0598Z ]      Z:   0.0598" || fail "unfolding did not rewrite the mechanical report"
wait_for OPRPT.TXT "Machine: CNC Press Brake" || fail "unfolding did not rewrite the operations report"

# Scrolling, seen on the screen: the active report (the operations report, brought forward last)
# shows dark text on its white background; End scrolls every line out, Home brings them back;
# Page Down moves the text up by a page, Page Up back.
dark() {  # the number of dark pixels inside the frame's client area
  "$xcheck" shot "$work/s.ppm" >/dev/null
  python3 - "$work/s.ppm" "$fx" "$fy" "$fw" "$fh" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
parts = data.split(b'\n', 3)
w, h = map(int, parts[1].split())
pix = parts[3]
fx, fy, fw, fh = map(int, sys.argv[2:6])
n = 0
for y in range(fy + 60, min(h, fy + fh - 40)):
    row = pix[(y * w + fx + 10) * 3:(y * w + fx + fw - 30) * 3]
    n += sum(1 for i in range(0, len(row), 3) if row[i] < 64 and row[i + 1] < 64 and row[i + 2] < 64)
print(n)
PY
}
"$xcheck" key F10
sleep 0.5
shown=$(dark)
[ "$shown" -gt 200 ] || fail "the report shows no text ($shown dark pixels)"
"$xcheck" key End
sleep 0.5
gone=$(dark)
[ "$gone" -lt $((shown - 200)) ] || { "$xcheck" shot "$shots/report_end.ppm"; fail "End left the text in view ($gone of $shown)"; }
"$xcheck" key Home
sleep 0.5
back=$(dark)
[ "$back" -eq "$shown" ] || { "$xcheck" shot "$shots/report_home.ppm"; fail "Home did not bring the text back ($back, was $shown)"; }
"$xcheck" key Next
sleep 0.5
paged=$(dark)
[ "$paged" -ne "$shown" ] || fail "Page Down did not move the text"
"$xcheck" key Prior
sleep 0.5
[ "$(dark)" -eq "$shown" ] || fail "Page Up did not bring the first page back"

"$xcheck" key alt+f x
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then fail "the program did not end"; else wait "$pid" || fail "the program ended with $?"; fi
pid=""
[ $failures -eq 0 ] || { cat "$work/stderr.log"; exit 1; }
echo "reports under X: all checks passed"
