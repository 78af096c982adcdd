#!/usr/bin/env bash
# lintian finds no error and no warning in the .deb: check-deb-lintian.sh DEB_DIR
# Informational tags are printed, not failed on; the README names the ones that remain.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/deb-lib.sh"
deb=$(find_deb "$1")
# lintian warns on its standard error when it runs as root; that is not a finding.
lintian --fail-on error,warning --display-info "$deb" 2>/dev/null
echo "check-deb-lintian: no error or warning in ${deb##*/}"
