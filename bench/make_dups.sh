#!/bin/sh
# Builds a duplicate-finder benchmark data set.
#   bench/make_dups.sh DIR          mixed set, about 2.3 GB of duplicate candidates
#   bench/make_dups.sh DIR --huge   two identical 4 GiB files (memory stays flat)
#   bench/make_dups.sh DIR --small  20,000 files of 16 KiB, one length for all:
#                                   1,000 pairs of copies, the rest alike only in
#                                   their first 4 KiB (same header) or not at all
# Large content comes from AES-CTR over zeros (fast, incompressible, seeded);
# small files from Python's seeded generator, one process for all of them.
set -eu
dir=${1:?usage: make_dups.sh DIR [--huge]}
mode=${2:-mixed}
mkdir -p "$dir"

# dd writes in 1 MiB pieces: `head` alone writes 4 KiB at a time, which leaves
# the page cache of a fresh file in 4 KiB folios and makes every later warm
# read several times dearer than for a file read in or copied (see README).
stream() { # stream SEED BYTES
    openssl enc -aes-128-ctr -nosalt -pbkdf2 -pass "pass:$1" </dev/zero 2>/dev/null | head -c "$2" |
        dd bs=1M iflag=fullblock status=none
}

if [ "$mode" = "--small" ]; then
    /usr/bin/python3 - "$dir" <<'PY'
import os, random, sys
d = sys.argv[1]
header = random.Random("header").randbytes(4096)
for i in range(20000):
    folder = f"{d}/set-{i // 500:02d}"
    os.makedirs(folder, exist_ok=True)
    if i % 20 == 1:  # a copy of the file before it
        data = previous
    else:
        data = random.Random(f"small{i}").randbytes(16384)
        if i % 4 == 0:  # one header shared by a quarter of them
            data = header + data[4096:]
    with open(f"{folder}/file-{i:05d}.dat", "wb") as f:
        f.write(data)
    previous = data
PY
    exit 0
fi

if [ "$mode" = "--huge" ]; then
    stream huge 4294967296 >"$dir/a.img"
    cp --reflink=never "$dir/a.img" "$dir/b.img"
    exit 0
fi

mkdir -p "$dir/photos" "$dir/backup/photos" "$dir/video" "$dir/archive" "$dir/mixed"
# Four pairs of identical 256 MiB files: 2 GiB read in full.
for i in 1 2 3 4; do
    stream "video$i" 268435456 >"$dir/video/clip$i.mkv"
    cp --reflink=never "$dir/video/clip$i.mkv" "$dir/archive/clip$i-copy.mkv"
done
# Two 256 MiB files of the same size whose first bytes differ.
stream other1 268435456 >"$dir/mixed/same-size-1.bin"
stream other2 268435456 >"$dir/mixed/same-size-2.bin"
# 2,000 photos of 20 KB to 600 KB; every fifth one has a copy in the backup.
/usr/bin/python3 - "$dir" <<'PY'
import os, random, sys
d = sys.argv[1]
for i in range(2000):
    size = 20000 + (i * 7919) % 580000
    data = random.Random(f"photo{i}").randbytes(size)
    with open(f"{d}/photos/IMG_{i}.jpg", "wb") as f:
        f.write(data)
    if i % 5 == 0:
        with open(f"{d}/backup/photos/IMG_{i}.jpg", "wb") as f:
            f.write(data)
PY
