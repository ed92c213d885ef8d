#!/usr/bin/env bash
# The road's steps 6 and 7 (road_files.sh) by themselves on the road's part, opened from its
# compiled file, in the real program under a real X server (Xvfb, the xcb platform, XTEST input).
# Usage: road_files_x_test.sh VARENLOK XCHECK SAMPLES_DIR ROAD_PART.qxo SHOT_DIR   (77: no Xvfb)
set -u
program=$1 xcheck=$2 samples=$3 part=$4 shots=$5
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
. "$(dirname "$0")/../frame/x_server.sh"
. "$(dirname "$0")/../frame/x_session.sh"
. "$(dirname "$0")/road_files.sh"

files_prepare
start "$part"
dismiss_splash
wait_frame || exit 1
# Opened from its file, the part keeps the file's product version (opswrite writes "2.0").
ROAD_FILES_VERSION=2.0
echo "--- step 6: reports and printing"
files_reports
files_setup_dialogs
files_print_report
files_print_view
echo "--- step 7: files, the recent list, the end"
files_open_sample "$samples"
files_open_recent "$samples"
files_open_corrupt
files_exit "$samples/cover-plate.qxo" "$samples/tapped-strap.qxo"
[ $failures -eq 0 ] || { tail -n 40 "$work/stderr.log"; exit 1; }
echo "the road's files under X: all checks passed"
