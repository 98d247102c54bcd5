#!/usr/bin/env bash
# Generates the scan benchmark's fixture: a tree of FILES files (default
# 1,000,000) in nested folders, with a mix of empty, small and larger files
# and repeated long names, under DEST (default /tmp/corvalinth-bench-tree).
# Remove it afterwards with: rm -rf DEST
set -euo pipefail
dest="${1:-/tmp/corvalinth-bench-tree}"
files="${2:-1000000}"
if [[ -e "$dest" ]]; then
  echo "make_tree.sh: $dest exists; remove it first" >&2
  exit 1
fi
python3 - "$dest" "$files" <<'PY'
import os, sys
dest, total = sys.argv[1], int(sys.argv[2])
per_folder = 500
leaves = (total + per_folder - 1) // per_folder
names = ["index.js", "package.json", "README.md", "module-definition.d.ts", "photo.jpg",
         "notes.txt", "component-implementation.tsx", "data.bin", "archive.tar.gz", "main.c"]
sizes = [0, 100, 2000, 6000, 12000]
payload = b"x" * max(sizes)
made = 0
leaf = 0
while made < total:
    a, b, c = leaf // 100, (leaf // 10) % 10, leaf % 10
    folder = os.path.join(dest, f"project-{a:03d}", f"src-{b}", f"part-{c}")
    os.makedirs(folder, exist_ok=True)
    for i in range(min(per_folder, total - made)):
        name = f"{i:04d}-{names[i % len(names)]}"
        size = sizes[(i * 7 + leaf) % len(sizes)]
        fd = os.open(os.path.join(folder, name), os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o644)
        if size:
            os.write(fd, payload[:size])
        os.close(fd)
        made += 1
    leaf += 1
print(f"{made} files in {leaf} folders under {dest}")
PY
