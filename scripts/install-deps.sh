#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Velmora needs.
# As root it installs them itself; otherwise it uses sudo. Without either, a
# missing package stops it with the list and the one command an administrator
# runs.
#
# VELMORA_DRY_RUN=1 only says what it would install (tests):
# VELMORA_DRY_RUN_UID=<uid> then stands for the caller's user id,
# VELMORA_DRY_RUN_NO_SUDO=1 for a machine without sudo and
# VELMORA_DRY_RUN_MISSING="<packages>" for packages that are not installed.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
DRY_RUN="${VELMORA_DRY_RUN:-}"
PACKAGES=(
  build-essential cmake pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-webengine-dev-tools
  libqt6opengl6-dev libgl-dev libxkbcommon-dev
  libsqlite3-dev sqlite3 libcurl4-openssl-dev libcpp-httplib-dev libssl-dev
  libsodium-dev libarchive-dev libopencc-dev opencc
  libhunspell-dev hunspell-en-us
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev
  qt6-translations-l10n
  xvfb xauth fonts-noto-cjk locales
  fonts-liberation2 fonts-dejavu-core fonts-arphic-ukai
)

uid="$(id -u)"
sudo_found=1
command -v sudo >/dev/null 2>&1 || sudo_found=
pretend_missing=()
if [ -n "$DRY_RUN" ]; then
  uid="${VELMORA_DRY_RUN_UID:-$uid}"
  [ -z "${VELMORA_DRY_RUN_NO_SUDO:-}" ] || sudo_found=
  read -r -a pretend_missing <<<"${VELMORA_DRY_RUN_MISSING:-}"
fi

installed="$(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)"
missing=()
for p in "${PACKAGES[@]}"; do
  if [[ " ${pretend_missing[*]} " == *" $p "* ]] ||
    ! grep -qx "$p install ok installed" <<<"$installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -gt 0 ] || exit 0

# The one command that installs them, for whoever may.
advise_administrator() {
  local script
  script="$(cd "$(dirname "$0")" && pwd)/install-deps.sh"
  echo "install-deps.sh: these packages are missing: ${missing[*]}" >&2
  echo "install-deps.sh: $1 An administrator installs them with (as root):" >&2
  echo "    bash $script" >&2
  echo "install-deps.sh: then run this command again." >&2
  exit 1
}

if [ "$uid" -eq 0 ]; then
  SUDO=()
elif [ -n "$sudo_found" ]; then
  SUDO=(sudo)
else
  advise_administrator "Installing them needs root, and there is no sudo here."
fi
if [ -n "$DRY_RUN" ]; then
  echo "install-deps.sh: would install: ${missing[*]} (${SUDO[*]:-as root} apt-get install)"
  exit 0
fi
"${SUDO[@]}" apt-get update -q &&
  "${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" ||
  advise_administrator "They could not be installed from this account."
