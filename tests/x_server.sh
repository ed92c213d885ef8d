# Sourced by the tests that run under a real X server: starts a server of their own (Xvfb) at a
# display it picks itself, so that parallel runs never collide, and exports DISPLAY.
# vl_start_xvfb WORKDIR: sets vl_xvfb_pid; returns 1 (with the server's log) when it did not start.
vl_start_xvfb() {
  local work=$1
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  vl_xvfb_pid=$!
  for _ in $(seq 1 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  if [ ! -s "$work/display" ]; then
    echo "Xvfb did not start:"
    cat "$work/xvfb.log"
    return 1
  fi
  export DISPLAY=":$(head -n1 "$work/display")"
}
