#!/usr/bin/env bash
# Builds the last commit twice, in two scratch folders of different names, at different times,
# with a different umask, locale and time zone, and checks that the downloads come out byte
# for byte the same: tavrilo.exe, the Windows zip and installer, and the .deb. Prints both
# SHA-256 sums of each; on a difference, diffoscope says what differs, and the script fails.
#   scripts/check-reproducible.sh [--keep]     (--keep leaves the scratch folders)
# Uses the warm caches (ccache, the cross-built Qt) and builds only the program and the
# downloads, without tests, in the cache folder. Commit first: what is built is `git archive HEAD`.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/lib.sh"
say() { echo "check-reproducible: $*"; }
keep=${1:-}
started=$(date +%s)

ensure_packages diffoscope-minimal cmake ninja-build git
use_compiler_cache
use_source_date_epoch
commit=$(git -C "$root" rev-parse --short HEAD)
[[ -z $(git -C "$root" status --porcelain --untracked-files=no) ]] ||
  say "note: uncommitted changes are not part of the check; it builds commit $commit"

# The two folders keep their names from run to run, so that ccache serves each the objects of
# its own earlier runs; each folder's objects are still compiled from its own paths.
scratch=$(tavrilo_cache_dir)/reproducible
rm -rf "$scratch"
[[ $keep == --keep ]] || trap 'rm -rf "$scratch"' EXIT
version=$(sed -nE 's/^project\(Tavrilo VERSION ([0-9.]+).*/\1/p' "$root/CMakeLists.txt")

# build NAME UMASK LOCALE ZONE FOLDER: one build of the commit in $scratch/NAME/FOLDER.
build() {
  local name=$1 mask=$2 locale=$3 zone=$4
  local src=$scratch/$name/$5
  mkdir -p "$src" "$scratch/$name/out"
  git -C "$root" archive --format=tar HEAD | tar -x -C "$src"
  say "build $name: umask $mask, LC_ALL=$locale, TZ=$zone, in $src"
  (
    umask "$mask"
    export LC_ALL=$locale TZ=$zone
    cmake -S "$src" -B "$src/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTAVRILO_BUILD_TESTS=OFF -DTAVRILO_BUILD_BENCH=OFF >/dev/null
    cmake --build "$src/build" --parallel "$(nproc)" --target tavrilo package_docs >/dev/null
    bash "$src/packaging/tests/build-deb.sh" "$(command -v cpack)" "$src/build/CPackConfig.cmake" \
      "$scratch/$name/out" >/dev/null
    TAVRILO_WINDOWS_BUILD=$src/build-windows TAVRILO_WINDOWS_TESTS=OFF \
      bash "$src/scripts/build-windows.sh" 2>&1 | grep -E '^build-windows: (done|FAILED)' || true
    cp "$src/build-windows/tavrilo/app/tavrilo.exe" "$src/build-windows/downloads"/Tavrilo-* \
      "$src/build-windows/notices/THIRD-PARTY-NOTICES.txt" "$scratch/$name/out/"
  )
}

build one 022 C.UTF-8 UTC tavrilo
# A later build: every time stamp must still come from the commit.
sleep 2
build two 077 C Asia/Shanghai other/place/tavrilo-copy

say "SHA-256 of each download, first and second build"
different=()
for file in tavrilo.exe "Tavrilo-$version-windows-x64.zip" "Tavrilo-$version-setup.exe" \
            "tavrilo_${version}_amd64.deb" THIRD-PARTY-NOTICES.txt \
            "Tavrilo-$version-windows-x64.zip.spdx.json" "Tavrilo-$version-setup.exe.spdx.json" \
            "tavrilo_${version}_amd64.deb.spdx.json"; do
  one=$scratch/one/out/$file two=$scratch/two/out/$file
  [[ -f $one && -f $two ]] || { say "FAIL: $file was not built"; different+=("$file"); continue; }
  a=$(sha256sum "$one" | cut -d' ' -f1) b=$(sha256sum "$two" | cut -d' ' -f1)
  printf '  %s  %s\n  %s  %s\n' "$a" "$file" "$b" "$file"
  [[ $a == "$b" ]] || different+=("$file")
done

if ((${#different[@]})); then
  for file in "${different[@]}"; do
    [[ -f $scratch/one/out/$file && -f $scratch/two/out/$file ]] || continue
    say "what differs in $file (diffoscope):"
    timeout 600 diffoscope --text - --max-report-size 200000 \
      "$scratch/one/out/$file" "$scratch/two/out/$file" | head -n 200 || true
  done
  say "FAIL: not reproducible: ${different[*]}"
  exit 1
fi
say "passed: commit $commit builds to the same bytes twice ($(($(date +%s) - started)) s)"
