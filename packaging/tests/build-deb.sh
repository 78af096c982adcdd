#!/usr/bin/env bash
# Builds the .deb afresh, with its SPDX bill of materials beside it:
#   build-deb.sh CPACK CPACK_CONFIG OUTPUT_DIR
# Reproducible: every time stamp is SOURCE_DATE_EPOCH (the last commit's time unless set), and
# the modes of the package's folders and members do not depend on the caller's umask.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../scripts/lib.sh"
cpack=$1 config=$2 out=$3
use_source_date_epoch
umask 022
rm -f "$out"/tavrilo_*.deb "$out"/tavrilo_*.deb.spdx.json
"$cpack" -G DEB --config "$config" -B "$out"
debs=("$out"/tavrilo_*.deb)
version=$(dpkg-deb -f "${debs[0]}" Version)
python3 "$here/../third_party.py" deb --deb "${debs[0]}" --version "$version" --sbom "${debs[0]}.spdx.json"
