#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Proves the README on a machine that has nothing installed by hand. In a minimal Debian 12 made
# here with debootstrap, a newcomer (a user with sudo) runs exactly the README's test command on
# a clone of this checkout's HEAD (uncommitted changes are not part of the proof) and builds the
# .deb as the README says; then a second minimal system installs that .deb with apt and a user
# with an empty home starts the program under Xvfb: it must make its per-user library and show
# its window. Needs root, debootstrap, git and some 7 GB in /var/tmp (TMPDIR moves it). Every
# mount and file is removed at the end, also after a failure or Ctrl+C.
set -euo pipefail

readonly Suite=bookworm
readonly MainTitle="ТИВЕРАН в. 1.0 - Beta"
checkout=$(cd "$(dirname "$0")/.." && pwd)

fail() {
  echo "fresh-system: $*" >&2
  exit 1
}

[ "$(id -u)" -eq 0 ] || fail "run it as root (sudo bash scripts/fresh-system.sh): debootstrap and chroot need it"
command -v debootstrap >/dev/null || fail "debootstrap is not installed (apt-get install debootstrap)"
git -C "$checkout" rev-parse --verify -q HEAD >/dev/null || fail "$checkout is not a git checkout with a commit"

# The deb mirrors the machine's own apt sources name for a suite, one-line form first, then
# deb822; each awk reads all of its input, so no writer in these pipes ends on SIGPIPE.
mirrors_for() {
  local suite=$1
  cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    awk -v suite="$suite" '$1 == "deb" { i = 2; if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
                                         if ($(i + 1) == suite) print $i }'
  cat /etc/apt/sources.list.d/*.sources 2>/dev/null |
    awk -v suite="$suite" 'BEGIN { RS = ""; FS = "\n" }
      { types = uris = suites = ""
        for (n = 1; n <= NF; n++) {
          if ($n ~ /^Types:/) types = " " substr($n, 7) " "
          if ($n ~ /^URIs:/) uris = substr($n, 6)
          if ($n ~ /^Suites:/) suites = " " substr($n, 8) " "
        }
        split(uris, first, " ")
        if (types ~ / deb / && suites ~ (" " suite " ")) print first[1] }'
}

# The first of them, or Debian's own when the machine names none.
mirror_for() {
  local found
  found=$(mirrors_for "$1")
  found=${found%%$'\n'*}
  echo "${found:-$2}"
}

main_mirror=$(mirror_for "$Suite" http://deb.debian.org/debian)
security_mirror=$(mirror_for "$Suite-security" http://deb.debian.org/debian-security)

work=$(mktemp -d "${TMPDIR:-/var/tmp}/tiveran-fresh.XXXXXX")
first=$work/first
second=$work/second
mounted=()

# Ends whatever still runs inside the systems (by process id: a process whose root is one of
# them), then unmounts; the folder is removed only when nothing is mounted under it any more.
cleanup() {
  local status=$? pid root target
  trap - EXIT INT TERM
  for pid in /proc/[0-9]*; do
    root=$(readlink "$pid/root" 2>/dev/null) || continue
    pid=${pid#/proc/}
    if [[ $root == "$first" || $root == "$second" ]]; then kill -KILL "$pid" 2>/dev/null || true; fi
  done
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    target=${mounted[i]}
    umount "$target" 2>/dev/null || umount -l "$target" || true
  done
  if [[ $(findmnt -rn -o TARGET) == *"$work/"* ]]; then
    echo "fresh-system: something is still mounted under $work; it is left in place" >&2
  else
    rm -rf --one-file-system "$work"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

started=$SECONDS
# Runs one step and prints how long it took.
step() {
  local name=$1 begin=$SECONDS
  shift
  echo "==> $name"
  "$@"
  echo "==> $name: $((SECONDS - begin)) s"
}

# /tmp is the machine's own: X servers choose their display by the lock files there, and the
# sockets they bind are shared with the machine anyway, so only a shared /tmp keeps an Xvfb
# inside from taking a display one outside is using.
bind_system() {
  local root=$1 target
  for target in proc sys dev dev/pts dev/shm tmp; do
    mkdir -p "$root/$target"
    case $target in
      proc) mount -t proc proc "$root/proc" ;;
      dev/shm) mount -t tmpfs -o mode=1777 shm "$root/dev/shm" ;;
      *) mount --bind "/$target" "$root/$target" ;;
    esac
    mounted+=("$root/$target")
  done
  cp /etc/resolv.conf /etc/hosts "$root/etc/"
  cat >"$root/etc/apt/sources.list" <<EOF
deb $main_mirror $Suite main
deb $main_mirror $Suite-updates main
deb $security_mirror $Suite-security main
EOF
}

# A process inside ROOT as USER with the environment of a fresh login: nothing of ours leaks in.
as_user() {
  local root=$1 user=$2
  shift 2
  chroot --userspec="$user:$user" "$root" /usr/bin/env -i HOME="/home/$user" USER="$user" LOGNAME="$user" \
    PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 "$@"
}

make_systems() {
  debootstrap --variant=minbase --include=sudo "$Suite" "$first" "$main_mirror" >"$work/debootstrap.log" 2>&1 ||
    { tail -n 30 "$work/debootstrap.log"; fail "debootstrap failed"; }
  # Both systems come from this one bootstrap, made a moment ago and untouched until now.
  cp -a "$first" "$second"
}

add_newcomer() {
  chroot "$first" useradd --create-home --shell /bin/bash newcomer
  echo "newcomer ALL=(ALL) NOPASSWD: ALL" >"$first/etc/sudoers.d/newcomer"
  chmod 0440 "$first/etc/sudoers.d/newcomer"
  git clone -q --no-hardlinks --no-checkout "$checkout" "$first/home/newcomer/tiveran"
  git -C "$first/home/newcomer/tiveran" checkout -q --detach "$(git -C "$checkout" rev-parse HEAD)"
  chroot "$first" chown -R newcomer:newcomer /home/newcomer/tiveran
}

readme_test_command() {
  as_user "$first" newcomer bash -c 'cd ~/tiveran && bash scripts/install-deps.sh && bash scripts/test.sh'
}

readme_package() {
  as_user "$first" newcomer bash -c 'cd ~/tiveran/build && cpack >cpack.log 2>&1 || { cat cpack.log; exit 1; }'
  mkdir "$second/opt/check"
  cp "$first"/home/newcomer/tiveran/build/tiveran_*_amd64.deb "$second/opt/check/"
}

install_package() {
  local deb
  deb=$(cd "$second/opt/check" && ls tiveran_*_amd64.deb)
  chroot "$second" env DEBIAN_FRONTEND=noninteractive apt-get update -q >/dev/null
  chroot "$second" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "/opt/check/$deb" >"$work/install.log" 2>&1 ||
    { tail -n 30 "$work/install.log"; fail "apt could not install $deb"; }
  local libraries
  libraries=$(chroot "$second" ldd /usr/bin/tiveran /usr/bin/tiveran-import 2>&1) || fail "ldd failed: $libraries"
  [[ $libraries != *"not found"* ]] || fail "the package misses libraries: $libraries"
  # The tools of this check alone, installed after the program's own dependencies were checked.
  chroot "$second" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    xvfb xauth xdotool x11-utils >>"$work/install.log" 2>&1 || { tail -n 30 "$work/install.log"; fail "no X tools"; }
  chroot "$second" useradd --no-create-home --shell /bin/bash reader
  mkdir -m 700 "$second/home/reader"
  chroot "$second" chown reader:reader /home/reader
}

start_installed_program() {
  cat >"$second/opt/check/start-tiveran.sh" <<EOF
set -euo pipefail
cd ~
log=\$(mktemp)
trap 'rm -f "\$log"' EXIT
tiveran >"\$log" 2>&1 &
program=\$!
for _ in \$(seq 300); do
  kill -0 "\$program" 2>/dev/null || { cat "\$log"; echo "tiveran ended at start" >&2; exit 1; }
  for id in \$(xdotool search --onlyvisible --pid "\$program" 2>/dev/null || true); do
    if [[ \$(xdotool getwindowname "\$id") == "$MainTitle" && \$(xwininfo -id "\$id") == *IsViewable* ]]; then
      [ -f ~/.local/share/tiveran/Bkmarks.rec ] || { echo "no per-user library in ~/.local/share/tiveran" >&2; exit 1; }
      echo "the window \$id is shown; the per-user library holds \$(find ~/.local/share/tiveran -type f | wc -l) files"
      kill "\$program"
      exit 0
    fi
  done
  sleep 0.1
done
cat "\$log"
echo "no window within 30 s" >&2
exit 1
EOF
  as_user "$second" reader xvfb-run -a -s "-screen 0 1024x768x24" bash /opt/check/start-tiveran.sh
}

echo "fresh-system: $Suite from $main_mirror (security: $security_mirror), in $work"
echo "fresh-system: proving $(git -C "$checkout" log -1 --format='%h %s')"
[ -z "$(git -C "$checkout" status --porcelain)" ] ||
  echo "fresh-system: the checkout has uncommitted changes; only its HEAD is proven"
step "debootstrap two minimal systems" make_systems
bind_system "$first"
step "clone the checkout for a newcomer" add_newcomer
step "README test command: bash scripts/install-deps.sh && bash scripts/test.sh" readme_test_command
step "build the .deb: cd build && cpack" readme_package
bind_system "$second"
step "install the .deb with apt into the second system" install_package
step "start tiveran as a user with an empty home under Xvfb" start_installed_program
echo "fresh-system: passed in $((SECONDS - started)) s"
