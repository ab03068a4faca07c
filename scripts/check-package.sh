#!/usr/bin/env bash
# Builds the Debian package, installs it on this machine with apt-get, starts the
# installed program from a fresh home folder (the way a menu entry starts it) under
# Xvfb, finds its main window by its caption, checks the demo bank was copied to the
# user's data folder, then removes the package. Needs root (CI runs as root) or sudo.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
CAPTION="澄岭《企业法律顾问执业资格考试（含4科）》  V2.1"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if sudo -n true 2>/dev/null; then SUDO="sudo"; else
    echo "check-package: skipped (installing a package needs root or sudo)"; exit 0
  fi
fi
if dpkg-query -W -f='${Status}' lawexam 2>/dev/null | grep -q "install ok installed"; then
  echo "check-package: lawexam is already installed here; remove it first" >&2; exit 1
fi

DEB="$(bash "$ROOT/scripts/package.sh" | tail -n 1)"
WORK="$(mktemp -d)"
APP_PID=""
cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
  if dpkg-query -W -f='${Status}' lawexam 2>/dev/null | grep -q "install ok installed"; then
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq lawexam >/dev/null
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "check-package: FAILED: $*" >&2; exit 1; }

cp "$DEB" "$WORK/"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$WORK/$(basename "$DEB")" >/dev/null
[ -x /usr/bin/lawexam ] && [ -x /usr/bin/lawbank ] && [ -f /usr/share/lawexam/law.dll ] || fail "files not installed"
/usr/bin/lawexam --version | grep -qx "lawexam 2.1" || fail "--version"

# A fresh user: no bank anywhere, working directory = home (as from a menu).
HOMEDIR="$WORK/home"
mkdir -p "$HOMEDIR"
run_home() { (cd "$HOMEDIR" && env -i PATH=/usr/bin:/bin HOME="$HOMEDIR" LANG=C.UTF-8 "$@"); }

# The window under a real X server, found by its caption.
run_home xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  /usr/bin/lawexam & pid=$!
  id="$(timeout 30 xdotool search --sync --onlyvisible --name "企业法律顾问执业资格考试" | head -n 1)"
  title="$(xdotool getwindowname "$id" 2>/dev/null || true)"
  sleep 1; xwd -root -silent > "$HOME/screen.xwd" 2>/dev/null || true
  kill $pid; wait $pid 2>/dev/null
  printf "%s\n" "$title" > "$HOME/title.txt"' || true
[ "$(cat "$HOMEDIR/title.txt" 2>/dev/null)" = "$CAPTION" ] ||
  fail "main window not found by its caption (saw: '$(cat "$HOMEDIR/title.txt" 2>/dev/null)')"
# The screen, for looking at: build-package/installed-window.png
# (installed-window.xwd when ImageMagick's convert is missing)
if [ -s "$HOMEDIR/screen.xwd" ]; then
  convert "xwd:$HOMEDIR/screen.xwd" "$(dirname "$DEB")/installed-window.png" 2>/dev/null ||
    cp "$HOMEDIR/screen.xwd" "$(dirname "$DEB")/installed-window.xwd"
fi
BANK="$HOMEDIR/.local/share/lawexam/law.dll"
[ -f "$BANK" ] || fail "demo bank not copied to $BANK"
[ ! -e "$HOMEDIR/law.dll" ] || fail "a bank was created in the working directory"
[ ! -e /usr/bin/Config.ini ] || fail "settings written into /usr/bin"

# A second start keeps the user's bank (same file) and opens it without an error box.
before="$(stat -c %i "$BANK")"
out="$(run_home env QT_QPA_PLATFORM=offscreen LAW_STARTUP_PROBE=quit /usr/bin/lawexam)"
grep -q "^startup-probe [0-9]* $CAPTION\$" <<<"$out" || fail "second start: $out"
! grep -q "^dialog:" <<<"$out" || fail "second start showed: $out"
[ "$(stat -c %i "$BANK")" = "$before" ] || fail "the user's bank was replaced"

$SUDO env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq lawexam >/dev/null
[ ! -e /usr/bin/lawexam ] && [ ! -e /usr/share/lawexam ] || fail "package not removed cleanly"
echo "check-package: ok ($(basename "$DEB"))"
