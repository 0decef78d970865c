#!/bin/sh
# The real program under Xvfb on a copy of the demo's data, driven by
# xclick: a click through the logo, a screenshot of the title menu, start,
# clicks through the messages to the first choice, a screenshot, quit.
#   scripts/xvfb/play_shots.sh BUILD_DIR OUT_DIR
#   scripts/xvfb/play_shots.sh --play-sh CLONE_DIR OUT_DIR
# The second form starts CLONE_DIR/play.sh instead (a fresh clone: it
# installs what is missing, builds and starts the demo) and waits up to an
# hour for the window; the checks are the same.
# Writes OUT_DIR/title-menu.png and OUT_DIR/choice.png (the window with its
# menu bar). Exits non-zero when the game shows a box (a line on stderr,
# boxes being off), when the menu's client area (below the bar's 19 rows)
# differs from the title picture t0002.bmp outside the buttons beyond a
# small tolerance, when a step is not reached in time, or when the game
# does not end with 0. Needs xvfb-run, xwininfo, ImageMagick (import,
# convert, compare) and a C compiler with Xlib.
set -e
PLAYSH=0
if [ "$1" = "--play-sh" ]; then PLAYSH=1; shift; fi
BUILD=${1:-build}
OUT=${2:-.}
BUILD=$(cd "$BUILD" && pwd)
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cc -O1 -o "$WORK/xclick" "$HERE/xclick.c" -lX11 -ldl
BUTTONS="rectangle 86,288 285,311 rectangle 116,329 315,352 rectangle 146,370 345,393 rectangle 176,411 375,434"
if [ $PLAYSH = 1 ]; then
  # The clone builds into its own build folder and plays its data there.
  START="cd '$BUILD' && exec ./play.sh"
  REFBMP="$BUILD/build/demo/work/grp/t0002.bmp"
  WAITS=36000
else
  [ -d "$BUILD/demo/data/sdt" ] || { echo "play_shots: no demo data in $BUILD/demo/data" >&2; exit 2; }
  [ -f "$BUILD/demo/work/grp/t0002.bmp" ] || { echo "play_shots: no $BUILD/demo/work/grp/t0002.bmp" >&2; exit 2; }
  cp -r "$BUILD/demo/data" "$WORK/data"
  rm -f "$WORK/data/Sys.sav" "$WORK/data"/save_*.sav "$WORK/data/err/debug.txt"
  START="cd '$WORK/data' && exec '$BUILD/game'"
  REFBMP="$BUILD/demo/work/grp/t0002.bmp"
  WAITS=300
fi

cat > "$WORK/run.sh" <<EOS
#!/bin/sh
XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK" GAME_NO_BOXES=1 GAME_QUIET=1 SDL_AUDIODRIVER=dummy \
  ASAN_OPTIONS=detect_leaks=0 sh -c "$START" > "$WORK/game.out" 2> "$WORK/game.err" &
PID=\$!
fail() { echo "play_shots: \$1" >&2; kill \$PID 2>/dev/null || true; wait \$PID 2>/dev/null || true; exit 1; }
# The window, by its caption: its origin on the screen (within 30 s, or
# an hour for a fresh clone's build).
GEO=""
for i in \$(seq 1 $WAITS); do
  GEO=\$(xwininfo -root -tree 2>/dev/null | grep "雪森" | grep -o "640x499+[0-9]*+[0-9]*" | head -1)
  [ -n "\$GEO" ] && break
  sleep 0.1
done
[ -n "\$GEO" ] || fail "no window"
# The title picture with the four buttons blacked out, as the reference.
convert "$REFBMP" -fill black -draw "$BUTTONS" "$WORK/ref.png" || fail "no $REFBMP"
X0=\$(echo "\$GEO" | cut -d+ -f2)
Y0=\$(echo "\$GEO" | cut -d+ -f3)
CY=\$((Y0 + 19))
shot() { import -window root -crop "640x499+\$X0+\$Y0" +repage "\$1"; }
client() { convert "\$1" -crop 640x480+0+19 +repage "\$2"; }
differs() { compare -metric AE -fuzz 3% "\$1" "\$2" null: 2>&1 | cut -d' ' -f1 | cut -d. -f1; }
# Through the logo and the intro until the menu shows (within 60 s).
MENU=0
for i in \$(seq 1 60); do
  "$WORK/xclick" click \$((X0 + 320)) \$((CY + 240)) move \$((X0 + 620)) \$((CY + 20)) sleep 1000
  shot "$WORK/menu.png"
  client "$WORK/menu.png" "$WORK/menu-client.png"
  convert "$WORK/menu-client.png" -fill black -draw "$BUTTONS" "$WORK/menu-masked.png"
  N=\$(differs "$WORK/menu-masked.png" "$WORK/ref.png")
  if [ "\$N" -le 1500 ]; then MENU=1; break; fi
done
[ \$MENU = 1 ] || fail "the title menu never matched t0002.bmp (\$N pixels differ)"
cp "$WORK/menu.png" "$OUT/title-menu.png"
echo "title menu: \$N of 307200 pixels differ outside the buttons" > "$WORK/report.txt"
# Start, then click through the messages: the first choice is where three
# clicks in a row change nothing (within 120 clicks).
"$WORK/xclick" move \$((X0 + 186)) \$((CY + 300)) sleep 300 click \$((X0 + 186)) \$((CY + 300)) sleep 2000
SAME=0
for i in \$(seq 1 120); do
  shot "$WORK/a.png"
  "$WORK/xclick" click \$((X0 + 320)) \$((CY + 200)) sleep 700
  shot "$WORK/b.png"
  if [ "\$(differs "$WORK/a.png" "$WORK/b.png")" -le 20 ]; then SAME=\$((SAME + 1)); else SAME=0; fi
  [ \$SAME -ge 3 ] && break
done
[ \$SAME -ge 3 ] || fail "no choice reached"
cp "$WORK/b.png" "$OUT/choice.png"
kill -TERM \$PID
STATUS=0
wait \$PID || STATUS=\$?
[ \$STATUS = 0 ] || fail "the game ended with \$STATUS"
EOS
chmod +x "$WORK/run.sh"
STATUS=0
xvfb-run -a -s "-screen 0 1024x768x24" "$WORK/run.sh" || STATUS=$?
if grep -q '^\[[^]0-9/]*\] ' "$WORK/game.err" 2>/dev/null; then
  echo "play_shots: the game showed a box:" >&2
  grep '^\[[^]0-9/]*\] ' "$WORK/game.err" >&2
  STATUS=1
fi
[ -f "$WORK/report.txt" ] && cat "$WORK/report.txt"
[ $STATUS = 0 ] && echo "wrote $OUT/title-menu.png $OUT/choice.png"
exit $STATUS
