#!/usr/bin/env bash
# Installs whichever of the packages in packages.txt are missing (Debian 12, as root).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib.sh"
mapfile -t wanted < <(package_list "$here/packages.txt")
ensure_packages "${wanted[@]}"
