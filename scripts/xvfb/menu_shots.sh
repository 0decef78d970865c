#!/bin/sh
# Screenshots of the menu bar under Xvfb: the window with its bar and an
# open popup, then full screen with the bar pulled into view, and a popup
# opened from it.
#   scripts/xvfb/menu_shots.sh BUILD_DIR OUT_DIR
# Needs xvfb-run, ImageMagick (import) and a C compiler with Xlib.
set -e
BUILD=${1:-build}
OUT=${2:-.}
BUILD=$(cd "$BUILD" && pwd)
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cc -O1 -o "$WORK/xclick" "$HERE/xclick.c" -lX11 -ldl
cat > "$WORK/run.sh" <<EOS
#!/bin/sh
cd "$WORK"
XDG_CONFIG_HOME="$WORK" GAME_NO_BOXES=1 ASAN_OPTIONS=detect_leaks=0 "$BUILD/game" > game.log 2>&1 &
PID=\$!
sleep 3
# Debug mode, so that its overlay shows where the picture lies.
"$WORK/xclick" key q key j key x sleep 500
# The settings popup, with its output-format popup open.
"$WORK/xclick" click 90 9 sleep 300 move 100 30 sleep 500
import -window root "$OUT/menu-window.png"
# Leave the menu; full screen through the screen-mode popup.
"$WORK/xclick" click 90 9 sleep 300 click 30 9 sleep 300 click 60 30 sleep 1500
# Into the top rows of the picture: the bar comes into view.
"$WORK/xclick" move 500 400 sleep 300 move 500 8 sleep 800
import -window root "$OUT/menu-fullscreen.png"
# The screen-mode popup from the pulled-in bar (the full-screen item grayed).
"$WORK/xclick" click 40 14 sleep 500
import -window root "$OUT/menu-fullscreen-popup.png"
"$WORK/xclick" click 900 700 sleep 300
kill \$PID
wait \$PID || true
EOS
chmod +x "$WORK/run.sh"
xvfb-run -a -s "-screen 0 1024x768x24" "$WORK/run.sh"
echo "wrote $OUT/menu-window.png $OUT/menu-fullscreen.png $OUT/menu-fullscreen-popup.png"
