#!/usr/bin/env bash
# Checks the Debian package on a clean system: builds the package as the README says,
# installs it with apt into a fresh chroot of this machine's Debian release that holds only
# the base system and a display server, runs the installed host there as a new user (with
# no file, with the installed sample, with a file of the user's, and through language setup,
# which saves), and removes the package again, which must leave nothing of it behind but the
# user's settings.
#
#   sudo scripts/check-package.sh [CACHE]
#
# Needs root (for the chroot) and the Debian mirror: the clean system is downloaded once and
# kept as an archive in CACHE (default: a temporary folder, removed at the end). The
# screenshots of the runs go to build/package-check/.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "check-package.sh: run as root (it makes a chroot)" >&2; exit 2; }

cache=${1:-}
work=$(mktemp -d)
# The chroot's mounts live in a mount namespace of their own (below), so nothing is
# mounted here when this removes the folder.
trap 'rm -rf --one-file-system "$work"' EXIT
[ -n "$cache" ] || cache=$work
mkdir -p "$cache"

echo "== Package"
scripts/install-deps.sh
dpkg-query -W -f='${Status}' mmdebstrap 2>/dev/null | grep -q "install ok installed" ||
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends mmdebstrap
# The build stays the user's who called sudo.
as_builder() {
  if [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then sudo -u "$SUDO_USER" -- "$@"; else "$@"; fi
}
as_builder cmake --preset default >/dev/null
as_builder cmake --build --preset default --target orvanta-host
rm -f build/norvik_*.deb
(cd build && as_builder cpack)
package=$(echo build/norvik_*_amd64.deb)
dpkg-deb --field "$package" Depends

echo "== Clean system"
. /etc/os-release
base=$cache/$VERSION_CODENAME-display.tar
if [ ! -f "$base" ]; then
  mirror=http://deb.debian.org
  mmdebstrap --variant=apt --format=tar --include=passwd,xvfb,xauth "$VERSION_CODENAME" "$base.part" \
    "deb $mirror/debian $VERSION_CODENAME main" \
    "deb $mirror/debian $VERSION_CODENAME-updates main" \
    "deb $mirror/debian-security $VERSION_CODENAME-security main"
  mv "$base.part" "$base"
fi
root=$work/root
mkdir "$root"
tar -xf "$base" -C "$root"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
mkdir -p "$root/check/out"
cp "$package" "$root/check/norvik.deb"

cat >"$root/check/inside.sh" <<'INSIDE'
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive LANG=C.UTF-8
cd /check
apt-get update -qq
# Without recommended packages: what the package depends on must be enough.
apt-get install -y -qq --no-install-recommends ./norvik.deb >/dev/null
failed=0
dpkg-query -L norvik >installed.txt
echo "installed: $(grep -c . installed.txt) paths"
# The check's own tools: to work the menus as a user does, and to read the menu entry.
apt-get install -y -qq --no-install-recommends xdotool desktop-file-utils >/dev/null
desktop-file-validate /usr/share/applications/orvanta-host.desktop || failed=1

useradd --create-home newcomer
home=/home/newcomer
# What a login gives the user.
runtime=/run/user/$(id -u newcomer)
install -d -m 700 -o newcomer -g newcomer $runtime
printf 'def greet(name):\n    # Say hello.\n    return "Hello, " + name\n\nprint(greet("world"))\n' >$home/hello.py
chown newcomer: $home/hello.py
# Runs the command as the new user, with what a login gives, on a display of its own.
as_user() {
  runuser -u newcomer -- env -i HOME=$home PATH=/usr/bin:/bin LANG=C.UTF-8 XDG_RUNTIME_DIR=$runtime \
    xvfb-run -a -s "-screen 0 1280x800x24" "$@"
}
# Shows what the run said (any message is a failure).
said() { [ -s out/$1.log ] && { sed 's/^/   /' out/$1.log; failed=1; }; return 0; }
# Runs the installed host with the arguments, taking a screenshot.
run() {
  local name=$1; shift
  echo "-- orvanta-host $* --screenshot $name.png"
  as_user orvanta-host "$@" --screenshot /tmp/$name.png >out/$name.log 2>&1 ||
    { echo "   exited with a failure"; failed=1; }
  said $name
  if [ -s /tmp/$name.png ]; then cp /tmp/$name.png out/; else echo "   no screenshot"; failed=1; fi
}
run empty
run sample /usr/lib/orvanta/Samples/WordCount.c
run user-file --line 3 $home/hello.py

# Tools > Language Setup, closed at once, saves the language table: into the user's own copy
# of the shipped languages, which the user cannot change in place.
echo "-- orvanta-host: Tools > Language Setup, Escape, Quit"
as_user sh -c 'set -e; timeout 60 orvanta-host "$1" & host=$!
  xdotool search --sync --onlyvisible --name "WordCount.c - Orvanta" windowfocus --sync
  sleep 1; xdotool key alt+t; sleep 1; xdotool key l
  xdotool search --sync --onlyvisible --name "Language Setup" windowfocus --sync
  sleep 1; xdotool key Escape
  sleep 1; xdotool key ctrl+q
  wait $host' _ /usr/lib/orvanta/Samples/WordCount.c >out/languages.log 2>&1 ||
  { echo "   exited with a failure"; failed=1; }
said languages
grep -q '^\[SyntaxSchemes\]' $home/.config/Corvane/System/Languages/Languages.ini 2>/dev/null ||
  { echo "   the language table was not saved in the user's copy"; failed=1; }
echo "settings: $(cd $home/.config && find Corvane -maxdepth 2 | sort | tr '\n' ' ')"

apt-get remove -y -qq norvik >/dev/null
# What is left of the package: its paths that still exist and no other package holds.
while read -r path; do
  [ "$path" = /. ] && continue
  if [ -e "$path" ] || [ -L "$path" ]; then
    dpkg-query -S "$path" >/dev/null 2>&1 || { echo "left after removal: $path"; failed=1; }
  fi
done <installed.txt
[ -d $home/.config/Corvane ] || { echo "removal took the user's settings"; failed=1; }
exit $failed
INSIDE

echo "== Install, run, remove"
status=0
unshare --mount --pid --fork -- bash -c '
  set -e
  mount --rbind /dev "$1/dev"
  mount -t proc proc "$1/proc"
  mount -t tmpfs tmpfs "$1/tmp"
  exec chroot "$1" /bin/bash /check/inside.sh' _ "$root" || status=$?
rm -rf build/package-check
cp -r "$root/check/out" build/package-check
[ -z "${SUDO_USER:-}" ] || chown -R "$SUDO_USER": build/package-check
echo "screenshots and messages: build/package-check/"
[ $status -eq 0 ] && echo "== Package checked" || echo "== Package check FAILED"
exit $status
