#!/usr/bin/env bash
# End to end under a real X server (Xvfb, the xcb platform): varenlok starts, its frame appears and
# shows the application-workspace colour on a screenshot, and the program exits 0 when closed.
# Usage: frame_smoke.sh VARENLOK XCHECK SHOT.ppm      (exit 77: no Xvfb on this machine, skipped)
set -u
program=$1 xcheck=$2 shot=$3
if ! command -v Xvfb >/dev/null || ! command -v xvfb-run >/dev/null; then
  echo "Xvfb is not installed: skipped"
  exit 77
fi
if [ -z "${INSIDE_XVFB:-}" ]; then
  INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$@"
fi
export QT_QPA_PLATFORM=xcb
"$program" &
pid=$!
"$xcheck" Varenlok 808080 "$shot" 20000
checked=$?
if [ $checked -ne 0 ]; then
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  echo "the frame window check failed ($checked)"
  exit 1
fi
for _ in $(seq 1 200); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  kill "$pid"
  wait "$pid" 2>/dev/null
  echo "varenlok did not exit after its window was closed"
  exit 1
fi
wait "$pid"
status=$?
echo "varenlok exited with $status"
[ $status -eq 0 ]
