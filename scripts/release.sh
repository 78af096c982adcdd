#!/usr/bin/env bash
# Builds everything a release page holds, from the last commit, into dist/ (replaced):
#   tavrilo_VERSION_amd64.deb                 the Debian package
#   Tavrilo-VERSION-windows-x64.zip           the Windows program, with its licence texts
#   Tavrilo-VERSION-setup.exe                 the Windows installer
#   *.spdx.json                               an SPDX 2.3 bill of materials for each of the three
#   THIRD-PARTY-NOTICES.txt                   what the Windows program links, and its licences
#   tavrilo-VERSION.tar.gz                    the source (git archive of the commit)
#   tavrilo-VERSION-release-notes.md          this version's part of CHANGELOG.md
#   SHA256SUMS (and SHA256SUMS.asc)           the checksums of all of them, signed with a key
# Signing: TAVRILO_SIGN_PKCS12 and TAVRILO_SIGN_PASSWORD_FILE sign the Windows programs
# (packaging/windows/sign-exe.sh), TAVRILO_GPG_KEY signs SHA256SUMS (scripts/lib.sh). Every
# time stamp is the commit's, so anyone can rebuild the commit and compare with SHA256SUMS.
#   scripts/release.sh      build folders: build-release/ (TAVRILO_RELEASE_BUILD overrides)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/lib.sh"
say() { echo "release: $*"; }
started=$(date +%s)
build=${TAVRILO_RELEASE_BUILD:-$root/build-release}
dist=$root/dist

"$root/scripts/install-deps.sh"
ensure_packages cmake ninja-build git gzip
use_compiler_cache
use_source_date_epoch
[[ -z $(git -C "$root" status --porcelain --untracked-files=no) ]] ||
  say "note: the work tree has uncommitted changes; the source archive holds the commit only"
version=$(sed -nE 's/^project\(Tavrilo VERSION ([0-9.]+).*/\1/p' "$root/CMakeLists.txt")
commit=$(git -C "$root" rev-parse HEAD)
say "Tavrilo $version, commit $commit"
rm -rf "$dist"
mkdir -p "$dist"

say "the Debian package"
cmake -S "$root" -B "$build/linux" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTAVRILO_BUILD_TESTS=OFF -DTAVRILO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build/linux" --parallel "$(nproc)" --target tavrilo package_docs >/dev/null
bash "$root/packaging/tests/build-deb.sh" "$(command -v cpack)" "$build/linux/CPackConfig.cmake" \
  "$build/linux/package" >/dev/null
cp "$build/linux/package"/tavrilo_*.deb "$build/linux/package"/tavrilo_*.deb.spdx.json "$dist/"

say "the Windows downloads"
TAVRILO_WINDOWS_BUILD=$build/windows TAVRILO_WINDOWS_TESTS=OFF bash "$root/scripts/build-windows.sh"
cp "$build/windows/downloads/Tavrilo-$version-"* "$build/windows/notices/THIRD-PARTY-NOTICES.txt" "$dist/"

say "the source archive and the release notes"
git -C "$root" archive --format=tar --prefix="tavrilo-$version/" "$commit" | gzip -9n >"$dist/tavrilo-$version.tar.gz"
python3 "$root/packaging/changelog.py" notes "$root/CHANGELOG.md" "$version" >"$dist/tavrilo-$version-release-notes.md"

say "SHA256SUMS"
(cd "$dist" && find . -maxdepth 1 -type f ! -name 'SHA256SUMS*' -printf '%f\n' | LC_ALL=C sort |
  xargs -d '\n' sha256sum >SHA256SUMS)
sign_checksums "$dist/SHA256SUMS"
cat "$dist/SHA256SUMS"
say "done in $(($(date +%s) - started)) s: $dist"
