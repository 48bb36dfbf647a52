#!/usr/bin/env bash
# Installs the Debian packages the project needs to build, test and run.
# Idempotent: only packages that are missing are installed.
set -euo pipefail

packages=(
  # build tools
  build-essential cmake ninja-build ccache pkg-config git
  # Qt 5.15
  qtbase5-dev qtbase5-dev-tools libqt5svg5-dev qt5-image-formats-plugins
  # the front-end benchmark compares narvoc check with tcc
  tcc
  # fuzzing (libFuzzer comes with clang's runtime)
  clang libclang-rt-14-dev
  # the Windows cross tool chain for generated programs, posix thread variant
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
  # LLVM's linker links the split units of generated programs faster (GNU ld when it is missing)
  lld
  # zlib for both targets: the byte-array compression of generated programs
  libz-mingw-w64-dev
  # running generated programs headless
  wine wine64 xvfb xauth
  # driving and capturing window programs under Xvfb: xdotool, xwd (x11-apps), xwininfo (x11-utils)
  xdotool x11-apps x11-utils
  # the JavaScript engine compiled into programs that use JS引擎类 (its sources)
  duktape-dev
  # ODBC of programs under Wine goes through unixODBC; the SQLite ODBC driver is the database the
  # tests of the ODBC and MySQL commands use
  unixodbc libsqliteodbc
  # Chinese text must render in screenshots and offscreen tests, and the hints' emoji (💡) too
  fonts-noto-cjk fonts-wqy-microhei fonts-noto-color-emoji
  # the loopback peers of the network programs (tests/e2e/modules/peer.py) and their HTTPS certificate
  python3 openssl
  # the update runner unpacks archives in-process and checks their Ed25519 signatures
  libarchive-dev libssl-dev
  # the data of the zh_CN.UTF-8 locale, made below
  locales
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Programs run under Wine as on a Chinese Windows (code page 936): Wine takes the code pages from
# the locale zh_CN.UTF-8, compiled here from the locales package's data when it is missing.
if ! locale -a 2>/dev/null | grep -qix 'zh_CN\.utf-\?8'; then
  echo "Making the locale zh_CN.UTF-8"
  $SUDO localedef -i zh_CN -f UTF-8 zh_CN.UTF-8
fi
