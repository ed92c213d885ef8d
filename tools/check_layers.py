#!/usr/bin/env python3
# Reads every #include under src/ and fails on one that points up a layer: each folder may include
# only from the folders its row of the table allows (upward calls go through registered link records).
import argparse
import pathlib
import re
import sys

# folder -> the folders (or single headers) it may include from, besides itself.
kAllowed = {
    "kernel": set(),
    "platform": {"resources"},
    "resources": set(),
    "records": {"kernel", "platform/types.h"},
    "filehelp": {"records", "platform", "kernel"},
    "settings": {"platform", "kernel", "resources"},
    # The model's narrow interface to the document is its own header, model/from_document.h.
    "model": {"records", "kernel", "platform/types.h"},
    "document": {"model", "records", "filehelp", "settings", "kernel", "platform", "resources"},
    "stockplugin": {"records", "filehelp", "settings", "platform", "kernel", "resources"},
    "view": {"document", "model", "records", "settings", "kernel", "platform", "resources"},
    "frame": {"view", "document", "model", "records", "filehelp", "settings", "kernel", "platform", "resources"},
}
# Headers of constants only that every folder may include.
kEverywhere = {"resources/message_ids.h"}
# Only the layer includes Qt.
kQtFolder = "platform"

kQuoted = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
kAngled = re.compile(r'^\s*#\s*include\s+<(Q[A-Za-z]*|Qt[A-Za-z]*/[^>]*)>')


def Allowed(folder, target):
    if target in kEverywhere:
        return True
    head = target.split("/", 1)[0]
    if head == folder:
        return True
    allowed = kAllowed.get(folder)
    if allowed is None:
        return False
    return head in allowed or target in allowed


def Check(root):
    src = root / "src"
    faults = []
    folders = sorted(p for p in src.iterdir() if p.is_dir())
    for folder in folders:
        name = folder.name
        if name not in kAllowed:
            faults.append(f"src/{name}: a folder the layering table does not list")
            continue
        for path in sorted(folder.rglob("*")):
            if path.suffix not in (".h", ".cpp", ".inc") or not path.is_file():
                continue
            rel = path.relative_to(root)
            for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
                m = kQuoted.match(line)
                if m:
                    target = m.group(1)
                    if "/" not in target:
                        continue  # beside the file, in its own folder
                    if not Allowed(name, target):
                        faults.append(f"{rel}:{number}: {name} may not include \"{target}\"")
                elif kAngled.match(line) and name != kQtFolder:
                    faults.append(f"{rel}:{number}: only src/{kQtFolder} includes Qt ({line.strip()})")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", default=pathlib.Path(__file__).resolve().parent.parent, type=pathlib.Path)
    args = parser.parse_args()
    faults = Check(args.root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layering")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
