#!/usr/bin/env bash
# Runs the dialogs' test program in a server of its own (Xvfb) under a window manager (openbox),
# with the settings in a temporary home; the screenshots go to SHOTS (named in the log).
# Usage: dialogs_under_x.sh PROGRAM SHOTS      (exit 77: no Xvfb or window manager, skipped)
set -u
program=$1 shots=$2
shift 2
for tool in Xvfb openbox; do
  if ! command -v $tool >/dev/null; then
    echo "$tool is not installed: skipped"
    exit 77
  fi
done
work=$(mktemp -d)
xvfb="" wm=""
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
rm -rf "$shots"
mkdir -p "$shots"
. "$(dirname "$0")/../x_server.sh"
vl_start_xvfb "$work"
started=$?
xvfb=$vl_xvfb_pid
[ $started -eq 0 ] || exit 1
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
openbox --sm-disable >"$work/wm.log" 2>&1 &
wm=$!
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done
export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 VL_SHOTS="$shots"
"$program" "$@"
status=$?
echo "screenshots in $shots"
exit $status
