#!/usr/bin/env bash
# End to end under a real X server (Xvfb, the xcb platform): varenlok starts, its frame appears and
# shows the application-workspace colour on a screenshot, and the program exits 0 when closed.
# Usage: frame_smoke.sh VARENLOK XCHECK SHOT.ppm      (exit 77: no Xvfb on this machine, skipped)
set -u
program=$1 xcheck=$2 shot=$3
if ! command -v Xvfb >/dev/null; then
  echo "Xvfb is not installed: skipped"
  exit 77
fi
work=$(mktemp -d)
xvfb=""
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# The server picks a free display itself and writes its number, so parallel runs never collide.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 1 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "Xvfb did not start:"
  cat "$work/xvfb.log"
  exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb
"$program" &
pid=$!
"$xcheck" Varenlok 808080 "$shot" 60000
checked=$?
if [ $checked -ne 0 ]; then
  echo "the frame window check failed ($checked)"
  exit 1
fi
for _ in $(seq 1 300); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "varenlok did not exit after its window was closed"
  exit 1
fi
wait "$pid"
status=$?
pid=""
echo "varenlok exited with $status"
[ $status -eq 0 ]
