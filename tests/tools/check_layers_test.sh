#!/usr/bin/env bash
# The layering check on small trees: each case writes one include into one folder and expects the
# check to pass or to fail naming the file and line; then the check on the project's own tree.
set -u
check=$1
root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# case name | folder of the including file | the include line | expected: pass or fail
cases=(
  "kernel includes the document|kernel|#include \"document/undo.h\"|fail"
  "model includes the document|model|#include \"document/pattern.h\"|fail"
  "model includes a window header|model|#include \"platform/window.h\"|fail"
  "settings include the records|settings|#include \"records/document_records.h\"|fail"
  "stock library includes the document|stockplugin|#include \"document/opsfile.h\"|fail"
  "view includes the frame|view|#include \"frame/reports.h\"|fail"
  "settings include Qt|settings|#include <QWidget>|fail"
  "model includes the platform's types|model|#include \"platform/types.h\"|pass"
  "model includes its narrow interface|model|#include \"model/from_document.h\"|pass"
  "document includes the model|document|#include \"model/part_model.h\"|pass"
  "kernel includes the message ids|kernel|#include \"resources/message_ids.h\"|pass"
  "frame includes the view|frame|#include \"view/camera.h\"|pass"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name folder line expected <<<"$entry"
  tree=$work/tree
  rm -rf "$tree"
  for f in kernel platform resources records filehelp settings model document stockplugin view frame; do
    mkdir -p "$tree/src/$f"
    printf '// A clean file.\n#pragma once\n#include <cstdint>\n' >"$tree/src/$f/clean.h"
  done
  printf '// The case under test.\n#pragma once\n%s\n' "$line" >"$tree/src/$folder/probe.cpp"
  output=$(python3 "$check" --root "$tree" 2>&1)
  rc=$?
  if [ "$expected" = pass ] && [ $rc -ne 0 ]; then
    echo "FAIL: $name: the check refused it: $output"
    failures=$((failures + 1))
  elif [ "$expected" = fail ]; then
    if [ $rc -eq 0 ]; then
      echo "FAIL: $name: the check let it through"
      failures=$((failures + 1))
    elif ! grep -q "^src/$folder/probe.cpp:3: " <<<"$output"; then
      echo "FAIL: $name: the report does not name src/$folder/probe.cpp:3: $output"
      failures=$((failures + 1))
    fi
  fi
  [ $failures -eq 0 ] && echo "ok: $name"
done

# A folder the table does not know is refused, so a new module must take its place in the table.
rm -rf "$work/tree" && mkdir -p "$work/tree/src/newfolder" && : >"$work/tree/src/newfolder/a.h"
if python3 "$check" --root "$work/tree" >/dev/null 2>&1; then
  echo "FAIL: an unlisted folder passed"
  failures=$((failures + 1))
fi

# The project's own tree passes.
if ! output=$(python3 "$check" --root "$root" 2>&1); then
  echo "FAIL: the project's tree: $output"
  failures=$((failures + 1))
fi
exit $((failures > 0))
