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

# One question to dpkg for all of them: a question per package took seconds.
# Names dpkg does not know are only reported on standard error.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)
# Matched in the shell itself: a process a package cost seconds on a busy machine.
declare -A present=()
while IFS= read -r line; do
  [ "${line#* }" = "install ok installed" ] && present["${line%% *}"]=1
done <<<"$installed"
missing=()
for p in "${PACKAGES[@]}"; do
  [ -n "${present[$p]:-}" ] || missing+=("$p")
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

# The package manager's locks, where apt's own settings put them.
lock_files() {
  local DPKG_STATUS=/var/lib/dpkg/status LISTS=/var/lib/apt/lists/ ARCHIVES=/var/cache/apt/archives/
  if command -v apt-config >/dev/null; then
    eval "$(apt-config shell DPKG_STATUS Dir::State::status/f LISTS Dir::State::lists/d ARCHIVES Dir::Cache::archives/d)"
  fi
  local dpkg_dir=${DPKG_STATUS%/*}
  printf '%s\n' "$dpkg_dir/lock-frontend" "$dpkg_dir/lock" "${LISTS%/}/lock" "${ARCHIVES%/}/lock"
}

# "<pid> <file>" of the first lock on one of the files that another process
# holds (flock, fcntl or open-file locks alike, as /proc/locks lists them);
# nothing when all are free.
lock_holder() {
  local file id major minor inode
  while IFS= read -r file; do
    [ -e "$file" ] || continue
    id=$(stat -L -c '%Hd %Ld %i' "$file" 2>/dev/null) || continue
    # /proc/locks names the file as major:minor:inode, the device in hex.
    read -r major minor inode <<<"$id"
    id=$(printf '%02x:%02x:%s' "$major" "$minor" "$inode")
    # Fields: number, kind, mode, read/write, pid, file, range; a line with
    # "->" is a process waiting for the lock, not holding it.
    awk -v id="$id" -v file="$file" -v self="$$" \
      '$2 != "->" && $6 == id && $5 != self { print $5, file; found = 1; exit } END { exit !found }' \
      /proc/locks 2>/dev/null && return 0
  done < <(lock_files)
  return 1
}

# Waits while another process installs: apt would stop at once on its lock.
wait_for_lock() {
  local holder last="" started=$SECONDS
  while holder=$(lock_holder); do
    if [ "$holder" != "$last" ]; then
      local pid=${holder%% *} name
      name=$(cat "/proc/$pid/comm" 2>/dev/null || echo "?")
      echo "Waiting for the package manager's lock: ${holder#* } is held by process $pid ($name); going on once it is free."
      last=$holder
    fi
    sleep 1
  done
  if [ -n "$last" ]; then
    echo "The package manager's lock is free after $((SECONDS - started)) s; going on."
  fi
}

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# A lock taken between the wait and apt's start: apt waits for dpkg's lock itself.
apt_wait=(-o DPkg::Lock::Timeout=600)
wait_for_lock
$SUDO apt-get "${apt_wait[@]}" update -qq
wait_for_lock
$SUDO apt-get "${apt_wait[@]}" install -y -qq --no-install-recommends "${missing[@]}"
