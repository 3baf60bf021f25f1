#!/usr/bin/env bash
# Installs every Debian package needed to build, test and run the system.
# Does nothing when all of them are present already.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  clang libclang-rt-14-dev lld
  qtbase5-dev qtbase5-private-dev qtbase5-dev-tools qttools5-dev-tools libqt5svg5-dev
  libqt5webkit5-dev qttranslations5-l10n
  libjsoncpp-dev libphonon4qt5-dev libfreexl-dev libpng-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libx11-dev libxss-dev libxext-dev libxtst-dev libqt5x11extras5-dev
  xvfb xauth x11-utils fontconfig fonts-wqy-microhei
  python3 python3-xlwt
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "error: these Debian packages are missing: ${missing[*]}" >&2
    echo "Installing them needs root, and sudo is not installed: run this script as root, or as root: apt-get install ${missing[*]}" >&2
    exit 1
  fi
  SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
