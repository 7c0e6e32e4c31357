#!/bin/sh
# Installs the Debian packages that building and testing need, when some
# are missing: with apt-get as root, through sudo otherwise. When neither
# works it says what to install and fails. With the argument "fuzz" it
# also installs clang and its libFuzzer runtime for `make fuzz`.
set -e

PACKAGES="build-essential cmake pkg-config tcl8.6 tcl8.6-dev libsqlite3-tcl
libncurses-dev zlib1g-dev libvterm-dev libgtest-dev tmux"
if [ "$1" = fuzz ]; then
    PACKAGES="$PACKAGES clang-14 libclang-rt-14-dev"
fi

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

echo "installing:$missing"
if [ "$(id -u)" = 0 ]; then
    SUDO=""
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    SUDO="sudo"
else
    echo "Cannot install packages (not root, and sudo is not available)." >&2
    echo "Please install them with:" >&2
    echo "    apt-get install$missing" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq || true
$SUDO apt-get install -y -qq --no-install-recommends $missing
