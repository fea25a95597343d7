#!/usr/bin/env bash
# Installs the Debian package on a fresh Debian 12 made with debootstrap, as a user of
# Debian would (apt-get install ./tavrion_*.deb, without recommended packages, so that Depends
# alone must suffice), and checks as an ordinary user of that system: both programs' --version,
# a GEDCOM import and a list on the embedded engine, `man tavrion-cli`, the bash completion, and
# tavrion started under Xvfb up to its login window with its data in that user's home.
#
#   bash scripts/check-package-install.sh PACKAGE.deb|BUILD_FOLDER
#
# A build folder is packed with cpack first. Needs root, debootstrap and Xvfb on this machine and
# the Debian mirror of /etc/apt; takes several minutes (the new system is downloaded each time).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 1 ] || { echo "usage: $0 PACKAGE.deb|BUILD_FOLDER" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "check-package-install: needs root (debootstrap, chroot)" >&2; exit 2; }
for tool in debootstrap Xvfb; do
  command -v "$tool" >/dev/null || { echo "check-package-install: $tool is not installed" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tavrion-install.XXXXXX")
root=$work/root
xvfb_pid=
gui_pid=
cleanup() {
  [ -n "$gui_pid" ] && kill "$gui_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  for m in "$root/tmp/.X11-unix" "$root/proc"; do
    mountpoint -q "$m" 2>/dev/null && umount "$m"
  done
  rm -rf "$work"
}
trap cleanup EXIT
step() { echo "check-package-install: $*"; }
fail() { echo "check-package-install: FAILED: $*" >&2; exit 1; }

if [ -d "$1" ]; then
  step "packing $1"
  cpack -G DEB --config "$1/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
  deb=$(ls "$work"/pkg/tavrion_*.deb)
else
  deb=$(realpath "$1")
fi

mirror=http://deb.debian.org/debian
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources | head -n1)
fi
step "making a Debian 12 system with debootstrap (minbase) from $mirror"
start=$SECONDS
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
  { tail -n 20 "$work/debootstrap.log"; fail "debootstrap"; }
step "debootstrap took $((SECONDS - start)) s"
# The same package sources as this machine (updates and security included), and its name server.
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  cp /etc/apt/sources.list.d/debian.sources "$root/etc/apt/sources.list.d/"
  rm -f "$root/etc/apt/sources.list"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive LANG=C.UTF-8 "$@"; }

cp "$deb" "$root/tmp/"
step "apt-get install ./$(basename "$deb") --no-install-recommends"
start=$SECONDS
in_root apt-get update -qq >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get update"; }
in_root apt-get install -y -q --no-install-recommends "/tmp/$(basename "$deb")" >>"$work/apt.log" 2>&1 ||
  { tail -n 40 "$work/apt.log"; fail "apt-get install of the package"; }
step "install took $((SECONDS - start)) s, $(grep -c '^Unpacking' "$work/apt.log") packages unpacked"
# man itself is no dependency of the package; a desktop system has it.
in_root apt-get install -y -q --no-install-recommends man-db >>"$work/apt.log" 2>&1 || fail "apt-get install man-db"

in_root useradd --create-home --shell /bin/bash aile
uid=$(chroot "$root" id -u aile)
as_user() {
  chroot --userspec="$uid:$uid" "$root" env -i HOME=/home/aile USER=aile LOGNAME=aile PATH=/usr/bin:/bin \
    LANG=C.UTF-8 "$@"
}

step "tavrion-cli --version, tavrion --version"
as_user tavrion-cli --version | tee "$work/v1" | grep -Eq '^tavrion-cli \(Tavrion\) s[0-9]' || fail "tavrion-cli --version: $(cat "$work/v1")"
as_user tavrion --version | tee "$work/v2" | grep -Eq '^tavrion \(Tavrion\) s[0-9]' || fail "tavrion --version: $(cat "$work/v2")"
cat "$work/v1" "$work/v2"

step "GEDCOM import and list on the embedded engine"
install -o "$uid" -g "$uid" -m 644 "$here/tests/fixtures/gedcom/family.ged" "$root/home/aile/aile.ged"
as_user tavrion-cli import /home/aile/aile.ged --db /home/aile/aile.fdb || fail "tavrion-cli import"
as_user tavrion-cli list --db /home/aile/aile.fdb --format csv --soyad yılmaz >"$work/list.csv" || fail "tavrion-cli list"
grep -q 'Ahmet' "$work/list.csv" || fail "the imported person is not listed: $(cat "$work/list.csv")"
[ "$(stat -c %u "$root/home/aile/aile.fdb")" = "$uid" ] || fail "the database does not belong to the user"

step "man tavrion-cli"
as_user env MANWIDTH=100 man -P cat tavrion-cli >"$work/man.txt" 2>"$work/man.err" || fail "man: $(cat "$work/man.err")"
grep -q 'tavrion-cli - Tavrion' "$work/man.txt" || fail "the manual page has no NAME line"
grep -q 'relation' "$work/man.txt" || fail "the manual page lacks the commands"

step "bash completion"
as_user bash -c 'source /usr/share/bash-completion/completions/tavrion-cli
  COMP_WORDS=(tavrion-cli di); COMP_CWORD=1; _tavrion_cli; echo "${COMPREPLY[*]}"
  COMP_WORDS=(tavrion-cli diagram ""); COMP_CWORD=2; _tavrion_cli; echo "${COMPREPLY[*]}"' >"$work/complete.txt"
[ "$(sed -n 1p "$work/complete.txt")" = diagram ] || fail "completion of 'di': $(cat "$work/complete.txt")"
grep -qw spouse "$work/complete.txt" || fail "completion of the diagram kinds: $(cat "$work/complete.txt")"

step "tavrion under Xvfb up to its login window"
# The X server runs on this machine; the programs of the new system reach its socket.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=:$(cat "$work/display")
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
# Started directly (chroot and env hand over their process), so that the signal reaches tavrion.
chroot --userspec="$uid:$uid" "$root" env -i HOME=/home/aile USER=aile LOGNAME=aile PATH=/usr/bin:/bin \
  LANG=C.UTF-8 DISPLAY="$display" TAVRION_STARTUP_TIMING=1 TAVRION_NO_SPLASH_DELAY=1 tavrion 2>"$work/gui.log" &
gui_pid=$!
shown=
for _ in $(seq 1200); do
  grep -q 'giriş penceresi' "$work/gui.log" && { shown=1; break; }
  kill -0 "$gui_pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$shown" ] || fail "no login window within two minutes: $(cat "$work/gui.log")"
grep 'giriş penceresi' "$work/gui.log"
kill -TERM "$gui_pid"
rc=0
wait "$gui_pid" || rc=$?
gui_pid=
[ "$rc" -eq 0 ] || fail "tavrion ended with $rc after SIGTERM: $(cat "$work/gui.log")"
data=$root/home/aile/.local/share/tavrion
[ -d "$data" ] || fail "no program folder in the user's home"
[ "$(stat -c %u "$data")" = "$uid" ] || fail "the program folder does not belong to the user"
find "$root/home/aile/.local/share/tavrion" -printf '  %P\n' | head -n 20

step "passed: $(basename "$deb") installs and runs on a fresh Debian 12"
