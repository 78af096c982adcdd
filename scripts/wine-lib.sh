# shellcheck shell=bash
# Wine prefixes for running the Windows build: sourced, not run. Needs wine and wine64.

# wine_use_prefix DIR: makes the following wine commands use the 64-bit prefix DIR, quietly, and
# without the Mono and Gecko installers that a new prefix would otherwise offer. Wine's menu
# builder is switched off: it would write menu entries and icons for every shortcut and window
# into the home folder, outside the prefix.
wine_use_prefix() {
  export WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
}

# wine_prefix_init: creates the current prefix if it does not exist yet (about half a minute)
# and makes it report Windows 10, which Qt 6 and the installer require (Wine 8 reports Windows 7).
wine_prefix_init() {
  if [[ ! -f $WINEPREFIX/system.reg ]]; then
    mkdir -p "$WINEPREFIX"
    wine wineboot --init >/dev/null 2>&1
    wineserver -w
  fi
  wine_set_windows_version win10
}

# wine_start PROGRAM [ARGS...]: wine PROGRAM ARGS, started once more if Wine failed to start it
# (scripts/wine-start.sh).
wine_start() {
  "$(dirname "${BASH_SOURCE[0]}")/wine-start.sh" "$@"
}
# wine_set_windows_version VERSION: the Windows version the current prefix reports to programs
# (win7, win81, win10, ...; Wine's names).
wine_set_windows_version() {
  wine_start reg add 'HKCU\Software\Wine' /v Version /d "$1" /f >/dev/null 2>&1
  wineserver -w
}

# wine_import_reg FILE: imports a .reg file written in UTF-8 into the current prefix. regedit
# reads UTF-16 files whatever the locale, so names such as 宋体 arrive intact.
wine_import_reg() {
  local utf16
  utf16=$(mktemp --suffix=.reg)
  { printf '\xff\xfe'; sed 's/\r*$/\r/' "$1" | iconv -f UTF-8 -t UTF-16LE; } >"$utf16"
  wine regedit /S "$(winepath -w "$utf16")" >/dev/null 2>&1
  wineserver -w
  rm -f "$utf16"
}

# wine_map_cjk_fonts [FAMILY]: maps the Chinese fonts Windows programs ask for (宋体 for dialogs,
# 微软雅黑 for Qt, and their relatives) to an installed CJK font, WenQuanYi Micro Hei unless
# FAMILY names another; without it Chinese text under Wine shows as boxes. Needs the font
# installed on the machine (fonts-wqy-microhei), where Wine finds it through fontconfig.
wine_map_cjk_fonts() {
  local family=${1:-WenQuanYi Micro Hei} reg name
  reg=$(mktemp --suffix=.reg)
  {
    echo 'Windows Registry Editor Version 5.00'
    echo
    echo '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]'
    for name in SimSun 宋体 NSimSun 新宋体 SimHei 黑体 'Microsoft YaHei' 微软雅黑 'Microsoft YaHei UI' \
                'MS Song' 'PMingLiU' 新細明體 'MingLiU' 細明體; do
      printf '"%s"="%s"\n' "$name" "$family"
    done
  } >"$reg"
  wine_import_reg "$reg"
  rm -f "$reg"
}

# wine_prefix_template: prints the path of an initialised 64-bit Wine prefix in the cache
# (scripts/lib.sh: tavrilo_cache_dir) that reports Windows 10 and shows Chinese, making it on
# first use. Callers copy it rather than run in it, so that runs never share a prefix.
wine_prefix_template() {
  local key prefix
  key=$( { dpkg-query -W -f='${Version}' wine64; declare -f wine_prefix_init wine_map_cjk_fonts; } |
    sha256sum | cut -c1-16)
  prefix=$(tavrilo_cache_dir)/wine-prefix-$key
  if [[ ! -f $prefix/.tavrilo-complete ]]; then
    rm -rf "$prefix"
    echo "${0##*/}: making a Wine prefix in $prefix" >&2
    (wine_use_prefix "$prefix" && wine_prefix_init && wine_map_cjk_fonts) >&2
    touch "$prefix/.tavrilo-complete"
  fi
  echo "$prefix"
}
