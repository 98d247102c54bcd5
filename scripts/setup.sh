#!/usr/bin/env bash
# Installs the Debian packages listed in packages.txt that are missing, then
# configures and builds into build/. Quick when nothing is missing.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
top="$(dirname "$here")"

missing=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done < "$here/packages.txt"

if ((${#missing[@]})); then
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  echo "Installing: ${missing[*]}" >&2
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

build="${CORVALINTH_BUILD_DIR:-$top/build}"
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" >&2
fi
cmake --build "$build" >&2

# The desktop entry and icon, so the desktop lists the program: into the
# system's applications folder when run as root, else into the user's. The
# entry starts the program built here by its full path.
if [[ $(id -u) -eq 0 ]]; then
  share="${CORVALINTH_SHARE_DIR:-/usr/local/share}"
else
  share="${CORVALINTH_SHARE_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}}"
fi
program="$(cd "$build/app" && pwd)/corvalinth"
# Exec takes the path in double quotes: ", `, $ and \ get a backslash, which
# the entry's own escaping doubles; % is written %%.
exec_path=${program//\\/\\\\\\\\}
exec_path=${exec_path//\"/\\\\\"}
exec_path=${exec_path//\`/\\\\\`}
exec_path=${exec_path//\$/\\\\\$}
exec_path=${exec_path//%/%%}
entry="$(<"$top/app/com.vestrami.orbit.desktop.in")"
mkdir -p "$share/applications" "$share/icons/hicolor/scalable/apps"
printf '%s\n' "${entry//@CORVALINTH_EXEC@/"\"$exec_path\""}" > "$share/applications/com.vestrami.orbit.desktop.tmp"
mv -f "$share/applications/com.vestrami.orbit.desktop.tmp" "$share/applications/com.vestrami.orbit.desktop"
cp -f "$top/app/icons/com.vestrami.orbit.svg" "$share/icons/hicolor/scalable/apps/com.vestrami.orbit.svg"
if command -v update-desktop-database >/dev/null; then
  update-desktop-database -q "$share/applications" || true
fi
