# Sourced by the frame's scripts that run the program under a real X server: skips (77) without
# Xvfb, makes $work, starts the server through the shared helper and exports the xcb platform; on
# exit the program ($pid), the server and $work go.
if ! command -v Xvfb >/dev/null; then
  echo "Xvfb is not installed: skipped"
  exit 77
fi
. "$(dirname "${BASH_SOURCE[0]}")/../x_server.sh"
work=$(mktemp -d)
vl_xvfb_pid=""
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$vl_xvfb_pid" ] && kill "$vl_xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
vl_start_xvfb "$work" || exit 1
export QT_QPA_PLATFORM=xcb
