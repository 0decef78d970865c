#!/bin/sh
# Draws one picture of the demo game with ImageMagick and writes it as raw
# R,G,B,A bytes, top row first, which mkbmp turns into the variant the game
# opens (demo/build.sh does both). Nothing drawn here is ever committed.
#
#   draw.sh NAME WIDTH HEIGHT OUT.rgba
#
# Every recipe is deterministic: noise and plasma take fixed seeds, text
# uses the IPA fonts. 8-bit pictures are reduced to at most 255 colours
# without dithering, so that their colours and the key colour fit one table.
set -e
name=$1 w=$2 h=$3 out=$4
[ -n "$out" ] || { echo "usage: draw.sh NAME WIDTH HEIGHT OUT.rgba" >&2; exit 2; }

gothic=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
pgothic=/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf
mincho=/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf
pmincho=/usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf

# The last step of every recipe: exactly WIDTH x HEIGHT, 8 bits a channel.
emit() { convert "$@" -background none -gravity NorthWest -extent "${w}x$h" -depth 8 "rgba:$out"; }
# 8-bit pictures: few colours, no dithering.
emit8() { convert "$@" -background none -gravity NorthWest -extent "${w}x$h" +dither -colors 200 -depth 8 "rgba:$out"; }

# A sky: a vertical gradient under soft seeded clouds.
sky() { # seed top bottom [more drawing]
  seed=$1 top=$2 bottom=$3
  shift 3
  convert -size "${w}x$h" gradient:"$top-$bottom" \( -seed "$seed" -size "${w}x$h" plasma:grey50-grey50 -blur 0x12 \
    -colorspace Gray -level 35%,65% \) -compose SoftLight -composite -compose Over "$@" miff:-
}

# A room of the lighthouse: walls, a window onto the sky, a table, a lamp.
room() { # wall floor sky-top sky-bottom lamp
  convert -size "${w}x$h" gradient:"$1-$2" \
    -fill "$3" -draw "rectangle 380,70 560,250" -fill "$4" -draw "rectangle 380,160 560,250" \
    -stroke '#2a1c12' -strokewidth 8 -fill none -draw "rectangle 380,70 560,250" -draw "line 470,70 470,250" \
    -draw "line 380,160 560,160" -stroke none \
    -fill '#3b2a1e' -draw "rectangle 0,360 640,480" -fill '#5a4030' -draw "rectangle 80,300 300,320" \
    -draw "rectangle 100,320 116,420" -draw "rectangle 264,320 280,420" \
    -fill "$5" -draw "circle 190,270 190,250" -fill '#2a1c12' -draw "rectangle 182,288 198,300" miff:-
}

# The lantern room at the top: glass panes around the great lamp.
lantern() { # sky-top sky-bottom glow
  convert -size "${w}x$h" gradient:"$1-$2" \
    -stroke '#1a1a22' -strokewidth 10 -fill none \
    -draw "line 0,120 $w,120" -draw "line 0,400 $w,400" \
    -draw "line 160,120 160,400" -draw "line 400,120 400,400" -draw "line 640,120 640,400" \
    -draw "line 880,120 880,400" -stroke none \
    -fill '#2a2a30' -draw "rectangle 0,400 $w,480" -fill "$3" -draw "circle 480,260 480,190" \
    -fill '#f0e8c0' -draw "circle 480,260 480,230" -fill '#40404a' -draw "rectangle 440,330 520,400" miff:-
}

# The shore under the lighthouse.
shore() { # seed sky-top sky-bottom sea land light
  sky "$1" "$2" "$3" -fill "$4" -draw "rectangle 0,300 640,480" \
    -fill "$5" -draw "polygon 0,480 0,330 200,300 330,360 360,480" \
    -fill '#d8d8d0' -draw "polygon 120,310 140,110 160,110 180,310" -fill '#b03028' \
    -draw "rectangle 136,150 164,175" -draw "rectangle 132,220 168,245" \
    -fill "$6" -draw "rectangle 136,96 164,112"
}

# The sea, seen from the gallery.
sea() { # seed sky-top sky-bottom sea crest
  sky "$1" "$2" "$3" -fill "$4" -draw "rectangle 0,260 640,480" \
    -stroke "$5" -strokewidth 3 -fill none \
    -draw "bezier 0,300 80,280 160,320 240,300" -draw "bezier 240,300 320,280 400,320 480,300" \
    -draw "bezier 400,360 480,340 560,380 640,360" -draw "bezier 40,420 120,400 200,440 280,420" -stroke none
}

# A figure standing in the middle of a transparent picture.
figure() { # coat face accent pose
  case $4 in
    0) arm="polygon 250,250 230,420 255,420 275,260" ;;          # arms down
    1) arm="polygon 365,250 430,170 445,185 380,270" ;;          # a raised arm
    *) arm="polygon 250,250 200,300 215,315 275,270" ;;          # pointing
  esac
  convert -size "${w}x$h" xc:none -fill "$1" \
    -draw "polygon 270,220 370,220 400,480 240,480" -draw "$arm" \
    -draw "polygon 370,250 390,420 365,420 350,260" \
    -fill "$2" -draw "circle 320,170 320,125" -fill "$3" -draw "rectangle 272,215 368,232" \
    -fill '#20202a' -draw "circle 305,165 305,160" -draw "circle 335,165 335,160" miff:-
}

# A wipe mask: grey levels in the order the pixels are uncovered.
mask() { convert -size "${w}x$h" "$@" -colorspace Gray miff:-; }

# The settings screen: nine rows of cells, drawn from a vector script; the
# lit half is the same screen brighter, 480 rows lower.
settings() { # font
  mvg=$out.mvg
  {
    printf "font '%s'\n" "$1"
    for dy in 0 480; do
      if [ $dy = 0 ]; then
        head='#2a3a58' box='#24324c' cell='#1e2a40' ink='#b0bcd0' cink='#8090a8'
      else
        head='#3c5a90' box='#4a6aa0' cell='#3c5a90' ink='#ffffff' cink='#fff8d0'
      fi
      printf "fill '%s' rectangle 20,%d 620,%d\n" "$head" $((20 + dy)) $((60 + dy))
      printf "fill '%s' font-size 24 text 250,%d '環境設定'\n" "$ink" $((50 + dy))
      while read -r y lab c0 c1 c2; do
        yy=$((y + dy))
        printf "fill '%s' rectangle 43,%d 215,%d rectangle 560,%d 596,%d\n" "$box" $yy $((yy + 27)) $yy $((yy + 27))
        printf "fill '%s' font-size 18 text 52,%d '%s'\n" "$ink" $((yy + 21)) "$lab"
        k=0
        for c in $c0 $c1 $c2; do
          if [ -n "$c2" ]; then x=$((218 + 114 * k)) cw=112; else x=$((218 + 171 * k)) cw=169; fi
          printf "fill '%s' rectangle %d,%d %d,%d\n" "$cell" $x $yy $((x + cw - 1)) $((yy + 27))
          printf "fill '%s' font-size 16 text %d,%d '%s'\n" "$cink" $((x + 10)) $((yy + 20)) "$c"
          k=$((k + 1))
        done
      done <<ROWS
86 画面 ウィンドウ フルスクリーン
118 エフェクト 高品質 低品質
150 ウィンドウ 半透明 ディザ
182 演出 なし ゆっくり ふつう
246 音楽 なし あり
278 フェード なし あり
310 効果音 なし あり
374 文字速度 遅い 普通 瞬間
406 書体 ゴシック Ｐゴシック 明朝
ROWS
      printf "fill '%s' rectangle 218,%d 421,%d\n" "$box" $((438 + dy)) $((465 + dy))
      printf "fill '%s' font-size 18 text 292,%d '戻　る'\n" "$ink" $((459 + dy))
    done
  } > "$mvg"
  emit -size 640x960 gradient:'#18243a-#0c1220' -draw "$(cat "$mvg")"
  rm -f "$mvg"
}

# The extras screens' buttons: three faces side by side (previous x 0,
# back x 136, next x 264), a row per state at y 0, 56, 112 and 168; the
# arguments after the three labels draw more over them.
extras_buttons() { # label-previous label-back label-next [more drawing]
  mvg=$out.mvg
  {
    printf "font '%s' font-size 18\n" "$gothic"
    r=0
    for fill in '#2a3a5ae0' '#20242ca0' '#4a6aa0f0' '#90b0f0ff'; do
      y=$((56 * r))
      printf "fill '%s' roundrectangle 4,%d 131,%d 8,8 roundrectangle 140,%d 259,%d 8,8 roundrectangle 268,%d 395,%d 8,8\n" \
        "$fill" $((y + 8)) $((y + 47)) $((y + 10)) $((y + 45)) $((y + 8)) $((y + 47))
      printf "fill '#f0f4ff' text 30,%d '%s' text 176,%d '%s' text 296,%d '%s'\n" \
        $((y + 34)) "$1" $((y + 34)) "$2" $((y + 34)) "$3"
      r=$((r + 1))
    done
  } > "$mvg"
  shift 3
  emit -size "${w}x$h" xc:none -draw "$(cat "$mvg")" "$@"
  rm -f "$mvg"
}

# A gallery picture: a gradient and a ring in colours of its number, with
# the number written on it, 640 wide and HEIGHT high; "v" pictures lean
# warm, "h" pictures cool. The arguments after HEIGHT go on drawing (a
# thumbnail's crop and resize). One convert, straight to the raw bytes.
cg() { # kind number height [more]
  n=$(echo "$2" | sed 's/^0*//')
  n=${n:-0}
  shift_hue=0
  [ "$1" = h ] && shift_hue=180
  hue=$(( (n / 10 * 37 + shift_hue) % 360 ))
  hue2=$(( (hue + 40) % 360 ))
  label=$1$2 ch=$3 cx=$(( 160 + n % 7 * 50 ))
  shift 3
  emit -size "640x$ch" gradient:"hsl($hue,55%,22%)-hsl($hue2,60%,62%)" \
    -fill "hsl($hue2,70%,80%)" -draw "circle $cx,$(( ch / 2 )) $cx,$(( ch / 2 - 90 ))" \
    -fill "hsl($hue,40%,12%)" -draw "rectangle 0,$(( ch - 60 )) 640,$ch" \
    -font "$gothic" -pointsize 40 -fill '#f8f4ec' -annotate +24+$(( ch - 16 )) "$label" "$@"
}

# A credits roll: the staff in lines down a tall black picture.
roll() {
  set --
  y=200
  for t in '嵐の灯台' '脚本　灯台守' '絵　旅人' '音楽　波の音' '効果音　鐘と階段' '動画　夜の海' 'プログラム　この試作' 'おわり'; do
    set -- "$@" -annotate "+40+$y" "$t"
    y=$((y + 150))
  done
  convert -size "${w}x$h" xc:black -font "$mincho" -pointsize 28 -fill '#f0ece0' "$@" miff:-
}

# A staff picture: a heading in its top 28 rows, names below.
staff() { # number
  convert -size "${w}x$h" xc:black -font "$gothic" -pointsize 18 -fill '#a8c0e8' -annotate +8+21 "担当 $1" \
    -font "$mincho" -pointsize 26 -fill '#ffffff' -annotate +20+76 "灯台の仲間 $1" miff:-
}

case $name in
  # ---- title ----------------------------------------------------------------
  t0000) sky 11 '#05070c' '#1a2438' | emit - ;;
  t0001) sky 12 '#101a30' '#55688c' | emit - -fill '#e8eef8' -draw 'circle 520,90 540,90' ;;
  t0002) shore 13 '#0c1426' '#3a4a6a' '#10182a' '#1c2030' '#fff4c0' \
           | emit - -font "$mincho" -pointsize 56 -fill '#f4f0e0' -annotate +300+120 '嵐の灯台' \
             -font "$gothic" -pointsize 16 -annotate +340+150 'a demo of the engine' ;;
  t0010)
    set -- -size 200x768 xc:none
    k=0
    for t in 'はじめから' 'つづきから' '環境設定' '終了' 'ＣＧ鑑賞' '回想' 'オープニング' '音楽鑑賞'; do
      y=$((96 * k))
      set -- "$@" -fill '#303040a0' -draw "roundrectangle 0,$y 199,$((y + 23)) 6,6" \
        -fill '#203050d0' -draw "roundrectangle 0,$((y + 24)) 199,$((y + 47)) 6,6" \
        -fill '#4060a0e0' -draw "roundrectangle 0,$((y + 48)) 199,$((y + 71)) 6,6" \
        -fill '#80a0e0f0' -draw "roundrectangle 0,$((y + 72)) 199,$((y + 95)) 6,6" \
        -font "$gothic" -pointsize 18 -fill '#808080' -annotate "+20+$((y + 19))" "$t" \
        -fill '#e0e8f8' -annotate "+20+$((y + 43))" "$t" -fill '#ffffff' -annotate "+20+$((y + 67))" "$t" \
        -fill '#fffff0' -annotate "+20+$((y + 91))" "$t"
      k=$((k + 1))
    done
    emit "$@" ;;
  t0011) emit8 -size 400x160 radial-gradient:'#a0b8ff-#000000' ;;
  t0012) emit8 -size 200x24 gradient:'#ffffff-#000000' -rotate -90 -resize 200x24! ;;
  # ---- window, choices, menu --------------------------------------------------
  p0000)
    # The body and its ends in the top 120 rows; the buttons below, each face
    # 64 pixels to the right of the one before; the page cursor at 192,144.
    set -- -size 640x224 xc:none \
      -fill '#0a1430c0' -draw 'roundrectangle 5,0 635,119 14,14' \
      -stroke '#c8d8f0' -strokewidth 2 -fill none -draw 'roundrectangle 7,2 633,117 12,12' -stroke none
    # Faces: normal, hovered, pressed (or skipping), read; each button has
    # only the faces it shows, so the knob and the page cursor have x >= 192
    # to themselves above the skip button's last face.
    shade() { printf '#%02x%02x%02x' $((40 + 30 * $1)) $((60 + 30 * $1)) $((110 + 30 * $1)); }
    for k in 0 1; do
      x=$((1 + 64 * k))
      set -- "$@" -fill "$(shade $k)" -draw "rectangle $x,122 $((x + 30)),197" \
        -fill '#e8eef8' -draw "rectangle $((x + 10)),150 $((x + 20)),168"
    done
    for k in 0 1 2 3; do
      x=$((1 + 64 * k))
      set -- "$@" -fill "$(shade $k)" -draw "rectangle $x,198 $((x + 30)),221" \
        -fill '#e8eef8' -draw "polygon $((x + 8)),203 $((x + 16)),210 $((x + 8)),217" \
        -draw "polygon $((x + 16)),203 $((x + 24)),210 $((x + 16)),217"
    done
    for k in 0 1 2; do
      x=$((33 + 64 * k))
      set -- "$@" -fill "$(shade $k)" -draw "rectangle $x,122 $((x + 21)),171" -draw "rectangle $x,172 $((x + 21)),221" \
        -fill '#e8eef8' -draw "polygon $((x + 4)),152 $((x + 11)),140 $((x + 18)),152" \
        -draw "polygon $((x + 4)),190 $((x + 11)),202 $((x + 18)),190"
    done
    for k in 0 1 2; do
      set -- "$@" -fill "$(printf '#%02x%02x%02x' $((120 + 50 * k)) $((140 + 40 * k)) 220)" \
        -draw "rectangle $((192 + 10 * k)),120 $((201 + 10 * k)),139"
    done
    for k in 0 1 2 3; do
      set -- "$@" -fill '#f0f4ff' -draw "polygon 200,$((144 + k)) 216,$((144 + k)) 208,$((156 + k))"
    done
    emit8 "$@" ;;
  p0001)
    set -- -size 400x404 xc:none
    for r in '0 0 134' '0 134 112' '0 246 90' '0 336 68'; do
      set -- $r "$@"; y=$2 hh=$3; shift 3
      set -- "$@" -fill '#101c38' -draw "roundrectangle 0,$y 399,$((y + hh - 1)) 10,10" \
        -stroke '#a0b4d8' -strokewidth 2 -fill none -draw "roundrectangle 2,$((y + 2)) 397,$((y + hh - 3)) 8,8" -stroke none
    done
    emit8 "$@" ;;
  p0002) emit -size 384x20 gradient:'#ffffff00-#ffffffc0' -rotate 90 -resize 384x20! ;;
  p0003)
    set -- -size 720x24 xc:none
    k=0
    while [ $k -lt 30 ]; do
      x=$((24 * k + 12)) r=$((3 + (k % 10)))
      set -- "$@" -fill "$(printf '#%02x%02xff' $((150 + 3 * k)) $((170 + 2 * k)))" \
        -draw "polygon $x,$((12 - r)) $((x + 2)),10 $((x + r)),12 $((x + 2)),14 $x,$((12 + r)) $((x - 2)),14 $((x - r)),12 $((x - 2)),10"
      k=$((k + 1))
    done
    emit8 "$@" ;;
  p0100) sky 21 '#101830' '#202c48' | emit - -fill '#00000080' -draw 'roundrectangle 80,100 252,320 12,12' \
           -stroke '#8098c8' -strokewidth 2 -fill none -draw 'roundrectangle 82,102 250,318 10,10' ;;
  # ---- save and load, settings --------------------------------------------
  p0200) emit8 -size 408x90 xc:none -fill '#18284a' -draw 'rectangle 0,0 404,33' -fill '#2a3c64' \
           -draw 'rectangle 0,34 403,61' -fill '#18284a' -draw 'rectangle 0,62 404,89' \
           -fill '#6078a8' -draw 'rectangle 0,60 404,61' ;;
  p0201) emit -size 340x40 xc:none -fill '#ffe08080' -draw 'roundrectangle 2,2 337,37 8,8' \
           -stroke '#fff0c0' -strokewidth 2 -fill none -draw 'roundrectangle 3,3 336,36 8,8' ;;
  p01[01]1[abcd])
    case $name in *a) f=$gothic ;; *b) f=$pgothic ;; *c) f=$mincho ;; *) f=$pmincho ;; esac
    settings "$f" ;;
  p0102) emit -size 640x480 xc:white ;;
  p0103)
    set -- -size 216x120 xc:none
    for k in 0 1 2; do
      y=$((40 * k)); cw=$(( k == 2 ? 124 : 181 ))
      set -- "$@" -stroke '#ffe8a0' -strokewidth 3 -fill '#ffe8a030' -draw "roundrectangle 2,$((y + 2)) $cw,$((y + 37)) 6,6"
    done
    emit "$@" -stroke none ;;
  f0007) emit8 -size 640x480 gradient:'#000000-#ffffff' -rotate -90 -resize 640x480! ;;
  # ---- backgrounds ----------------------------------------------------------
  b01000) room '#c8b890' '#8a7658' '#a8b8cc' '#d8e0e8' '#fff0b0' | emit - ;;
  b01100) room '#c89868' '#7a5638' '#e08850' '#f0c080' '#ffd890' | emit - ;;
  b01200) room '#384058' '#1c2030' '#0c1020' '#182038' '#ffe090' | emit - ;;
  b02100) lantern '#d07848' '#f0c890' '#fff0c080' | emit - ;;
  b02200) lantern '#060a18' '#1a2440' '#fff4c0a0' | emit - ;;
  b06000) shore 61 '#6080b0' '#c8d4e0' '#4a6888' '#6a7a58' '#e8e0c0' | emit - ;;
  b06200) shore 62 '#04060c' '#182030' '#0c1420' '#141a18' '#fff4a0' | emit - ;;
  b09000) sea 91 '#7090c0' '#d0dce8' '#3a5878' '#e0e8f0' | emit - ;;
  b09200) sea 92 '#020408' '#101828' '#081020' '#5a6a80' | emit - ;;
  # ---- pattern masks ----------------------------------------------------------
  f0001) mask gradient:'#000000-#ffffff' | emit8 - ;;
  f0002) mask radial-gradient:'#000000-#ffffff' | emit8 - ;;
  f0003) mask -seed 3 plasma:grey50-grey50 -blur 0x6 -auto-level | emit8 - ;;
  # ---- CGs ----------------------------------------------------------------------
  v10000) lantern '#0a0e1c' '#202a48' '#fff4c0c0' | emit - -fill '#30303a' -draw 'polygon 200,480 230,300 290,300 320,480' \
            -fill '#e0c8a8' -draw 'circle 260,270 260,240' ;;
  v10100) sea 101 '#f0a060' '#fff0c8' '#5878a0' '#ffe8c0' | emit - -fill '#fff8e0' -draw 'circle 320,262 320,222' ;;
  v10400) room '#c8b890' '#8a7658' '#a8b8cc' '#d8e0e8' '#fff0b0' | emit - -fill '#f8f4e8' \
            -draw 'polygon 150,260 330,240 350,330 170,350' -stroke '#404040' -strokewidth 2 \
            -draw 'line 180,270 320,255' -draw 'line 185,290 325,275' -draw 'line 190,310 330,295' ;;
  v10410) shore 104 '#04060c' '#182030' '#0c1420' '#141a18' '#ffffff' | emit - \
            -fill '#fff8c060' -draw 'polygon 150,104 640,20 640,200' ;;
  v60000) sea 600 '#8098c0' '#e0e8f0' '#3a5878' '#e0e8f0' | emit - -fill '#5a3a20' \
            -draw 'polygon 260,300 380,300 360,325 280,325' -fill '#f0f0e8' -draw 'polygon 318,300 318,230 360,295' ;;
  # ---- extras screens ------------------------------------------------------
  # A thumbnail: the top 640 x 480 of its picture, made small (the story's
  # pictures drawn by their own recipes first).
  v10000s|v10100s|v10400s|v10410s|v60000s|v12100s)
    full=$out.full
    sh "$0" "${name%s}" 640 480 "$full"
    emit -size 640x480 -depth 8 "rgba:$full" -resize "${w}x$h!"
    rm -f "$full" ;;
  [vh][0-9][0-9][0-9][0-9][0-9]s)
    base=${name%s} high=480
    [ "$base" = v21000 ] && high=960
    cg "$(echo "$base" | cut -c1)" "${base#?}" $high -crop 640x480+0+0 +repage -resize "${w}x$h!" ;;
  t1000) sky 31 '#0c1830' '#2c4068' | emit - -fill '#00000060' \
           -draw 'rectangle 30,71 609,395' -font "$mincho" -pointsize 36 -fill '#f0ecdc' -annotate +40+52 'ＣＧ鑑賞' ;;
  t1001)
    set -- -font "$gothic" -pointsize 28 -fill '#f8f0d0'
    for d in 0 1 2 3 4 5 6 7 8 9; do
      set -- "$@" -annotate "+$((404 + d / 5 * 48))+$((d % 5 * 32 + 27))" "$d"
    done
    extras_buttons '前へ' '戻る' '次へ' "$@" -pointsize 24 -fill '#c0c8d8' -annotate +474+90 '/7' ;;
  t1002)
    set -- -size 640x480 xc:'#101828'
    for i in 0 1 2 3 4 5 6 7 8 9 10 11; do
      x=$((36 + 146 * (i % 4))) y=$((77 + 110 * (i / 4)))
      set -- "$@" -fill '#1c2840' -draw "rectangle $x,$y $((x + 129)),$((y + 97))" \
        -fill '#3a4a68' -draw "line $((x + 20)),$((y + 49)) $((x + 109)),$((y + 49))"
    done
    emit "$@" ;;
  t1010) emit -size 130x98 radial-gradient:'#a0a0a0-#606060' -fill none -stroke '#e0e0e0' -strokewidth 2 \
           -draw 'rectangle 1,1 128,96' ;;
  t2000) sky 32 '#1a1028' '#48345c' | emit - -fill '#00000060' \
           -draw 'rectangle 30,71 609,395' -font "$mincho" -pointsize 36 -fill '#f0ecdc' -annotate +40+52 '回想' ;;
  t2001) extras_buttons '' '戻る' '' ;;
  t2002)
    set -- -size 160x240 xc:none
    k=0
    for t in '夜明け' '舟出' '手紙' '灯る' '嵐の夜' '浜辺' '階段' '灯台守' '窓辺' '帰り道'; do
      set -- "$@" -font "$gothic" -pointsize 18 -fill '#f4ecd8' -annotate "+8+$((24 * k + 19))" "$t"
      k=$((k + 1))
    done
    emit "$@" ;;
  t3000|t3001)
    set -- -size 640x480 gradient:'#0a1420-#1c3048' -font "$mincho" -pointsize 32 -fill '#f0ecdc' -annotate +40+50 '音楽鑑賞'
    for k in $(seq 0 21) $([ "$name" = t3001 ] && echo 22); do
      x=$((5 + 192 * (k / 8) + 8 * (k % 8))) y=$((73 + 38 * (k % 8)))
      set -- "$@" -fill '#24385460' -draw "rectangle $((x + 2)),$((y + 2)) $((x + 189)),$((y + 35))" \
        -font "$gothic" -pointsize 16 -fill '#b8c4d8' -annotate "+$((x + 12))+$((y + 25))" "$(printf 'Track %02d' $((k + 2)))"
    done
    set -- "$@" -fill '#2a3a58' -draw 'rectangle 45,434 120,451' -draw 'rectangle 121,434 196,451' \
      -draw 'rectangle 197,434 272,451' -draw 'rectangle 516,430 615,457' -font "$gothic" -pointsize 14 -fill '#d0d8e8' \
      -annotate +56+448 'リピート' -annotate +132+448 '連続' -annotate +208+448 'シャッフル' -annotate +548+449 '戻る'
    emit "$@" ;;
  t3100)
    set -- -size 960x874 xc:none
    c=0
    for fill in '#4060a080' '#f0d06090' '#80c0ff60' '#a0e0ffa0' '#ff806080'; do
      set -- "$@" -fill "$fill"
      for k in $(seq 0 22); do
        set -- "$@" -draw "roundrectangle $((192 * c + 2)),$((38 * k + 2)) $((192 * c + 189)),$((38 * k + 35)) 6,6"
      done
      c=$((c + 1))
    done
    emit "$@" ;;
  t3101)
    set -- -size 180x460 xc:none
    for k in $(seq 0 22); do
      set -- "$@" -font "$gothic" -pointsize 16 -fill '#f0f4ff' -annotate "+4+$((20 * k + 16))" "$(printf 'Track %02d' $((k + 2)))"
    done
    emit "$@" ;;
  t3102)
    set -- -size 148x736 xc:none
    for k in $(seq 0 22); do
      set -- "$@" -font "$mincho" -pointsize 20 -fill '#e8dcc0' -annotate "+4+$((32 * k + 24))" "第$((k + 1))曲"
    done
    emit "$@" ;;
  t3103) emit -size 100x56 xc:none -fill '#4a6aa0f0' -draw 'roundrectangle 0,0 99,27 6,6' -fill '#90b0f0ff' \
           -draw 'roundrectangle 0,28 99,55 6,6' -font "$gothic" -pointsize 14 -fill '#ffffff' -annotate +32+19 '戻る' \
           -annotate +32+47 '戻る' ;;
  t3104)
    set -- -size 84x108 xc:'#00ff00'
    k=0
    for t in 'リピート' 'リピート' '連続' '連続' 'シャッフル' 'シャッフル'; do
      if [ $((k % 2)) = 0 ]; then f='#4a6aa0'; else f='#90b0f0'; fi
      set -- "$@" -fill "$f" -draw "rectangle 4,$((18 * k)) 79,$((18 * k + 17))" \
        -font "$gothic" -pointsize 13 -fill '#ffffff' -annotate "+12+$((18 * k + 14))" "$t"
      k=$((k + 1))
    done
    emit "$@" ;;
  t3105) emit -size 68x36 xc:none -fill '#f0d060' -draw 'rectangle 0,0 67,11' -fill '#60d0f0' \
           -draw 'rectangle 0,12 67,23' -fill '#f080c0' -draw 'rectangle 0,24 67,35' ;;
  # ---- characters: 1 the keeper, 2 the traveller ------------------------------
  # The chip theatre's shore at evening: the far sky and sea, two frames of
  # waves, the lighthouse on black (its colour key), two walkers of two
  # frames each.
  tb01100) sky 110 '#c86840' '#f0b878' | emit - -fill '#5a6a90' -draw 'rectangle 0,240 640,352' ;;
  tb1wave) emit -size 320x240 xc:'#4a5a80' -fill '#8898c0' -draw 'ellipse 80,40 70,10 0,180' \
             -draw 'ellipse 240,80 70,10 0,180' -fill '#a8b8d8' -draw 'ellipse 160,160 70,12 0,180' \
             -draw 'ellipse 40,200 40,8 0,180' -draw 'ellipse 280,200 40,8 0,180' ;;
  tb01102) emit -size 160x280 xc:black -fill '#e8e0d0' -draw 'polygon 50,280 66,40 94,40 110,280' \
             -fill '#b03028' -draw 'rectangle 62,90 98,110' -draw 'rectangle 58,170 102,190' \
             -fill '#fff0a0' -draw 'rectangle 66,16 94,40' ;;
  tc0[12]walk)
    coat='#3a4a5a'; [ "$name" = tc02walk ] && coat='#7a4a30'
    emit -size 96x96 xc:none -fill '#e8c8a8' -draw 'circle 24,16 24,6' -draw 'circle 72,16 72,6' \
      -fill "$coat" -draw 'rectangle 14,26 34,66' -draw 'rectangle 62,26 82,66' \
      -fill '#202020' -draw 'polygon 16,66 22,66 12,94 6,94' -draw 'polygon 26,66 32,66 38,94 32,94' \
      -draw 'rectangle 64,66 70,94' -draw 'rectangle 74,66 80,94' ;;
  c01000[0-2]) figure '#3a4a5a' '#e8c8a8' '#c0a060' "${name#c01000}" | emit - ;;
  c02000[0-2]) figure '#7a3a30' '#f0d0b8' '#e0e0e0' "${name#c02000}" | emit - ;;
  # ---- idle screen --------------------------------------------------------------
  e1000) emit -size 96x32 xc:none -fill white -draw 'circle 16,16 16,10' -draw 'circle 48,16 48,12' \
           -draw 'circle 80,16 80,14' ;;
  e1010) emit -size 128x64 xc:none -fill '#fff4c080' -draw 'polygon 0,32 64,0 64,64' -fill '#fff4c0c0' \
           -draw 'polygon 64,32 128,8 128,56' ;;
  e1020) emit8 -size 192x48 xc:none -stroke '#c0d0e0' -strokewidth 3 -fill none \
           -draw 'bezier 0,24 16,8 32,40 64,24' -draw 'bezier 64,24 80,8 96,40 128,24' \
           -draw 'bezier 128,24 144,8 160,40 192,24' ;;
  # ---- effects -------------------------------------------------------------------
  e0000) emit8 -size 64x64 xc:black -fill '#ffffff' -draw 'circle 32,32 32,6' -blur 0x6 ;;
  e0001) emit8 -size 64x64 xc:black -fill none -stroke '#ffffff' -strokewidth 4 -draw 'circle 32,32 32,8' -blur 0x2 ;;
  e0002) emit8 -size 32x32 xc:black -fill '#ffffff' -draw 'polygon 16,0 19,13 32,16 19,19 16,32 13,19 0,16 13,13' ;;
  # ---- ending credits --------------------------------------------------------------
  p9000|p9110|p9120|p9130) roll | emit8 - ;;
  p92[01][0-9]) staff "${name#p92}" | emit8 - ;;
  p930[1-9]) sky "93${name#p930}" '#102040' '#c0a080' | emit - -font "$mincho" -pointsize 40 -fill '#fff8e0'                -annotate +140+260 "${name#p930}" ;;
  f0000) mask radial-gradient:'#ffffff-#000000' | emit8 - ;;
  v12100) sea 121 '#f0b070' '#fff4d8' '#6080a8' '#fff0c8' | emit - -fill '#fff8e0' -draw 'circle 480,150 480,110' ;;
  # The gallery's other pictures (after every picture of a recipe of its own).
  [vh][0-9][0-9][0-9][0-9][0-9]) cg "$(echo "$name" | cut -c1)" "${name#?}" "$h" ;;
  *) echo "draw.sh: no recipe for $name" >&2; exit 1 ;;
esac
