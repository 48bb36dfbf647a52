#!/bin/sh
# Makes the Wine prefix that the end-to-end tests run generated programs in, once per build
# folder: PREFIX is created when it is not complete yet. Chinese text must render as text, not
# boxes, with the fonts generated programs ask for, so they are mapped to the installed CJK font
# (fonts-wqy-microhei): "Microsoft YaHei UI", 微软雅黑 and 宋体 by substitution, Tahoma by font linking.
# Programs run as on a Chinese Windows, with the ANSI and OEM code page 936: Wine takes them from
# the character type of the locale, zh_CN.UTF-8 (scripts/install-deps.sh makes it), as the
# platform layer and the tests run every Wine process of the prefix; the other categories stay.
# A prefix made by an earlier version of this script is brought up to date in place.
set -eu
prefix="$1"
done_mark="$prefix/.narvo-prefix-complete-3"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if locale -a 2>/dev/null | grep -qix 'zh_CN\.utf-\?8'; then
  if [ -n "${LC_ALL:-}" ]; then export LANG="$LC_ALL"; fi
  unset LC_ALL
  export LC_CTYPE=zh_CN.UTF-8
fi
# With "--warm" the prefix's server is started and kept for ten idle minutes, so the programs of
# the test run do not each pay for Wine's start-up. A server still running from an earlier run
# (wineserver then exits with 2) is as warm as a new one.
warm_server() {
  if [ "${2:-}" = "--warm" ]; then wineserver -p600 < /dev/null > /dev/null 2>&1 || :; fi
}
if [ -f "$done_mark" ]; then
  warm_server "$@"
  exit 0
fi

if [ ! -f "$prefix/.narvo-prefix-complete-2" ]; then
  rm -rf "$prefix"
  mkdir -p "$prefix"
  wineboot -i
fi

# reg.exe reads .reg files as UTF-16 with a byte-order mark; the command line would depend on
# the locale for the Chinese name. Wine sets fonts of its own for a code page the first time the
# prefix runs in it (dialogs in SimSun, which is not installed, Tahoma linked to fonts that are not
# either): the dialog fonts stay as they were, and the code pages are recorded as set up.
fonts_reg="$prefix/narvo-fonts.reg"
{
  printf '\357\273\277'
  cat <<'REG'
Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"Microsoft YaHei UI"="WenQuanYi Micro Hei"
"Microsoft YaHei"="WenQuanYi Micro Hei"
"微软雅黑"="WenQuanYi Micro Hei"
"宋体"="WenQuanYi Micro Hei"
"SimSun"="WenQuanYi Micro Hei"
"MS Shell Dlg"="Tahoma"
"Tms Rmn"="Times New Roman"

[HKEY_CURRENT_USER\Software\Wine\Fonts]
"Codepages"="936,936"
REG
} | iconv -f UTF-8 -t UTF-16LE > "$fonts_reg"
wine reg import "$fonts_reg"
wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v Tahoma \
  /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f
wineserver -w
touch "$done_mark"
warm_server "$@"
