#!/usr/bin/env bash
# Installs what is missing, builds, and starts Corvalinth with the given arguments.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/setup.sh"
build="${CORVALINTH_BUILD_DIR:-$(dirname "$here")/build}"
exec "$build/app/corvalinth" "$@"
