# shellcheck shell=bash
# Shared by the project's scripts: source it, do not run it.

# ensure_packages PKG...: installs whichever of the given Debian packages are missing, quietly.
# Does nothing when all are present; fails with a clear message when some are missing and
# the script does not run as root.
ensure_packages() {
  local pkg missing=()
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  ((${#missing[@]})) || return 0
  if [[ $(id -u) -ne 0 ]]; then
    echo "${0##*/}: these Debian packages are missing; install them as root: ${missing[*]}" >&2
    return 1
  fi
  echo "${0##*/}: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  # Waits for another installer that holds the package lock rather than failing at once.
  apt-get -o DPkg::Lock::Timeout=600 update -qq
  apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# package_list FILE: the package names in FILE, one a line, without comments and blank lines.
package_list() {
  grep -vE '^\s*(#|$)' "$1"
}

# tavrilo_cache_dir: where slow things that are not part of the project are kept between runs
# (a cross-built Qt, a Wine prefix). Outside the work tree; TAVRILO_CACHE_DIR overrides it.
tavrilo_cache_dir() {
  echo "${TAVRILO_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tavrilo}"
}


# use_compiler_cache: compiles of every build folder configured from now on, by this script and
# the scripts it starts, go through ccache, whose cache lives beside the other slow things
# (a clean checkout then rebuilds in a fraction of the time). Installs ccache if missing.
use_compiler_cache() {
  ensure_packages ccache
  export CCACHE_DIR=${CCACHE_DIR:-$(tavrilo_cache_dir)/ccache} CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-4G}
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
}

# start_window_manager: starts openbox on $DISPLAY, a Xvfb run with -noreset (without it the
# server starts afresh whenever its last client leaves, refusing connections meanwhile), and
# returns once openbox has framed a window; its process id is left in wm_pid. The Python test
# desktops start it the same way, through the same helper.
start_window_manager() {
  wm_pid=$(python3 "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/window_manager.py")
}

# use_source_date_epoch: exports SOURCE_DATE_EPOCH, the time that every time stamp in what is
# built takes (zip entries, installer, package, documents): the last commit's time unless
# already set, so that a commit always builds to the same bytes. Outside a git checkout (an
# unpacked source archive) it is the newest release's day in CHANGELOG.md.
use_source_date_epoch() {
  local here day
  here=$(dirname "${BASH_SOURCE[0]}")
  if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
    if ! SOURCE_DATE_EPOCH=$(git -C "$here/.." log -1 --format=%ct 2>/dev/null) || [[ -z $SOURCE_DATE_EPOCH ]]; then
      day=$(sed -nE 's/^## [0-9.]+ \(([0-9-]+)\)$/\1/p' "$here/../CHANGELOG.md" | head -n 1)
      SOURCE_DATE_EPOCH=$(date -u -d "$day" +%s) || return 1
    fi
  fi
  export SOURCE_DATE_EPOCH
}

# sign_checksums FILE: writes FILE.asc, a detached, ASCII-armoured OpenPGP signature of FILE,
# with the key that TAVRILO_GPG_KEY names (from GNUPGHOME's key ring; a passphrase, if the key
# has one, is the first line of the file TAVRILO_GPG_PASSPHRASE_FILE names). Without
# TAVRILO_GPG_KEY it removes any old FILE.asc and says in one line that FILE is not signed.
sign_checksums() {
  local file=$1 passphrase=()
  rm -f "$file.asc"
  if [[ -z ${TAVRILO_GPG_KEY:-} ]]; then
    echo "${0##*/}: ${file##*/} not signed: no OpenPGP key (TAVRILO_GPG_KEY)" >&2
    return 0
  fi
  ensure_packages gnupg
  if [[ -n ${TAVRILO_GPG_PASSPHRASE_FILE:-} ]]; then
    passphrase=(--pinentry-mode loopback --passphrase-file "$TAVRILO_GPG_PASSPHRASE_FILE")
  fi
  gpg --batch --yes --quiet "${passphrase[@]}" --local-user "$TAVRILO_GPG_KEY" --armor \
    --detach-sign --output "$file.asc" "$file"
  echo "${0##*/}: signed ${file##*/} with OpenPGP key $TAVRILO_GPG_KEY" >&2
}
