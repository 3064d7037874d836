#!/usr/bin/env bash
# Installs the Debian packages that building and testing Quenda need, when they are missing.
# Runs apt-get as root, or through sudo.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  googletest libgtest-dev
  nlohmann-json3-dev libidn2-dev libunistring-dev libbrotli-dev libsodium-dev libcurl4-openssl-dev
  libpng-dev zlib1g-dev libgdk-pixbuf-2.0-dev minisign desktop-file-utils
  libglib2.0-dev dbus
)
if [ "${1:-}" = "--desktop" ] || [ "${1:-}" = "--all" ] || [ "${1:-}" = "--fuzz" ]; then
  packages+=(libgtk-3-dev libwebkit2gtk-4.1-dev libx11-dev libxi-dev libxrandr-dev libxtst-dev libayatana-appindicator3-dev xvfb xdotool xclip openbox xcompmgr chromium)
  # The change log and the FAQ begin their lines with emoji, which show as blanks without an emoji font;
  # the Chinese, Japanese and Korean interfaces show as blanks without a CJK font.
  packages+=(fonts-noto-color-emoji fonts-noto-cjk)
  # A desktop test whose page call times out reports where the program's main thread is.
  packages+=(gdb)
  # A Wayland compositor (headless) for the test of a program started in a Wayland session.
  packages+=(weston)
  # The Windows cross-build of the native host and its tests under Wine.
  packages+=(g++-mingw-w64-x86-64-posix wine64)
fi
# scripts/fuzz.sh: clang with the libFuzzer and sanitizer runtimes.
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang-14 libclang-rt-14-dev bubblewrap)
fi

# The interface is built with Node.js and npm, which the machine provides (not installed here).
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  echo "install-deps: node and npm are missing; the interface needs Node.js 20.19 or later with npm" >&2
  exit 1
fi
if ! node -e 'const [a, b] = process.versions.node.split(".").map(Number); process.exit(a > 20 || (a === 20 && b >= 19) ? 0 : 1)'; then
  echo "install-deps: Node.js $(node --version) is too old; the interface needs Node.js 20.19 or later" >&2
  exit 1
fi

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
