#!/bin/sh
# Builds a duplicate-finder benchmark data set.
#   bench/make_dups.sh DIR          mixed set, about 2.3 GB of duplicate candidates
#   bench/make_dups.sh DIR --huge   two identical 4 GiB files (memory stays flat)
# Content comes from AES-CTR over zeros (fast, incompressible, seeded).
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
i=0
while [ $i -lt 2000 ]; do
    size=$(( 20000 + (i * 7919) % 580000 ))
    stream "photo$i" $size >"$dir/photos/IMG_$i.jpg"
    if [ $((i % 5)) -eq 0 ]; then
        cp --reflink=never "$dir/photos/IMG_$i.jpg" "$dir/backup/photos/IMG_$i.jpg"
    fi
    i=$((i + 1))
done
