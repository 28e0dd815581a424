#!/usr/bin/env bash
# Installs every Debian package the project needs; installs only what is missing,
# so a second run costs a dpkg query and nothing else.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0 xvfb xauth
  libluajit-5.1-dev libboost-dev libboost-context-dev
  libtinyxml-dev zlib1g-dev libpng-dev libjpeg62-turbo-dev libopenjp2-7-dev
  libogg-dev libvorbis-dev libtheora-dev libopenal-dev libopenal1
  libprotobuf-dev protobuf-compiler libsqlite3-dev libcurl4-openssl-dev
  xdg-utils
  libfreetype-dev fonts-dejavu-core
  python3
  # The web view and the Flash movie host (the engine builds without them).
  libwebkit2gtk-4.1-dev libxtst-dev
  # Tests: a private session bus with a stand-in desktop portal.
  dbus-daemon python3-dbus python3-dbusmock
)
# The fuzz build (tools/fuzz.sh) needs clang and its libFuzzer runtime.
if [ "${1:-}" = "--fuzz" ]; then
  PACKAGES+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The Flash player: an open player written for web pages, from npm at a pinned
# version, into a fixed folder that the build copies into the assets.
FLASHPLAYER_VERSION=0.6.0
FLASHPLAYER_DIR=${QM_FLASHPLAYER_DIR:-/usr/local/share/qm-flashplayer/$FLASHPLAYER_VERSION}
if [ ! -f "$FLASHPLAYER_DIR/node_modules/@ruffle-rs/ruffle/ruffle.js" ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  # A machine's own Node.js (with its npm) is kept; Debian's only where none is.
  if ! command -v npm >/dev/null; then
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends nodejs npm
  fi
  echo "setup: installing the Flash player $FLASHPLAYER_VERSION into $FLASHPLAYER_DIR"
  $SUDO mkdir -p "$FLASHPLAYER_DIR"
  $SUDO npm install --prefix "$FLASHPLAYER_DIR" --no-save --no-audit --no-fund --ignore-scripts \
    "@ruffle-rs/ruffle@$FLASHPLAYER_VERSION" >/dev/null
fi
