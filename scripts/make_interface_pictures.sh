#!/usr/bin/env bash
# Draws Vignora's interface pictures (toolbar items and their masks, the
# settings drawer's page buttons, the backgrounds of the about box and of the
# start-up assistant) with ImageMagick. The output is committed; run this
# again after changing a drawing:   scripts/make_interface_pictures.sh [resources-folder]
#
# Each icon is drawn once as a coloured shape on a transparent 32 x 32
# canvas. The picture file is that shape over white, without transparency;
# its mask file is the shape's coverage as grey, black where the icon is
# opaque and white where it is not (the program's mask convention).
#
# "step3" has no extension and no mask file of its own: the program uses the
# picture as its own mask, so it is drawn dark on white.
set -euo pipefail

RES=${1:-"$(cd "$(dirname "$0")/.." && pwd)/resources"}
IM=${IM:-convert}
FONT=${FONT:-DejaVu-Sans-Bold}
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
OUT_OPTS=(-strip -define png:exclude-chunks=date,time)
mkdir -p "$RES"

# shape <name> <draw arguments...>: a transparent 32 x 32 canvas with the
# drawing, kept in $TMP/<name>.png.
shape() {
    local name=$1
    shift
    "$IM" -size 32x32 xc:none -strokewidth 2 "$@" "$TMP/$name.png"
}

# emit <shape> <picture file> [<mask file>]
emit() {
    "$IM" "$TMP/$1.png" -background white -alpha remove -alpha off \
        -type TrueColor "${OUT_OPTS[@]}" "PNG24:$RES/$2"
    if [ $# -ge 3 ]; then
        "$IM" "$TMP/$1.png" -alpha extract -threshold 30% -negate \
            -type Grayscale "${OUT_OPTS[@]}" "PNG8:$RES/$3"
    fi
}

# ------------------------------------------------------------ work steps --
shape step1 -fill '#e8b33a' -stroke '#8a6212' \
    -draw "path 'M 3,9 L 12,9 L 14,6 L 28,6 L 28,27 L 3,27 Z'" \
    -fill '#3a5fa8' -stroke none -font "$FONT" -pointsize 14 -draw "text 11,24 '1'"
emit step1 step1.png step1mask.png

shape step2 -fill white -stroke '#3a5fa8' \
    -draw "rectangle 5,3 26,28" -fill '#9cc0ea' -stroke none \
    -draw "rectangle 8,6 14,12" -draw "rectangle 17,6 23,12" \
    -draw "rectangle 8,15 14,21" -fill '#3a5fa8' -font "$FONT" -pointsize 12 \
    -draw "text 16,26 '2'"
emit step2 step2.png step2mask.png

# The step3 picture is its own mask: dark lines on white, so the white
# around and inside the globe comes out transparent.
"$IM" -size 32x32 xc:white -fill none -stroke '#1d2f52' -strokewidth 2 \
    -draw "circle 16,16 16,3" -draw "ellipse 16,16 6,13 0,360" \
    -draw "line 3,16 29,16" -draw "line 5,9 27,9" -draw "line 5,23 27,23" \
    -type TrueColor "${OUT_OPTS[@]}" "PNG24:$RES/step3"
shape step3mask -fill black -draw "circle 16,16 16,2"
emit step3mask step3mask.tmp.png step3mask.png
rm -f "$RES/step3mask.tmp.png"

# ------------------------------------------------------- window commands --
shape preferences -fill '#7a7f88' -stroke '#3d4046' \
    -draw "circle 16,16 16,4" -stroke '#3d4046' -strokewidth 4 \
    -draw "line 16,1 16,31" -draw "line 1,16 31,16" \
    -draw "line 5,5 27,27" -draw "line 27,5 5,27" \
    -strokewidth 2 -fill '#d9dce1' -draw "circle 16,16 16,11"
emit preferences preferences.png preferencesmask.png

shape settings -fill '#d9dce1' -stroke '#3d4046' -draw "roundrectangle 3,3 28,28 4,4" \
    -stroke '#3a5fa8' -draw "line 8,9 24,9" -draw "line 8,16 24,16" -draw "line 8,23 24,23" \
    -fill '#3a5fa8' -stroke none \
    -draw "circle 12,9 12,12" -draw "circle 20,16 20,19" -draw "circle 14,23 14,26"
emit settings settings.png settingsmask.png

shape forward -fill '#3a8a3a' -stroke '#1f4d1f' \
    -draw "polygon 4,11 17,11 17,4 29,16 17,28 17,21 4,21"
emit forward forward.png forwardmask.png

shape back -fill '#3a8a3a' -stroke '#1f4d1f' \
    -draw "polygon 28,11 15,11 15,4 3,16 15,28 15,21 28,21"
emit back back.png backmask.png

# --------------------------------------------------------- picture edits --
shape crop -fill none -stroke '#2b2b2b' -strokewidth 3 \
    -draw "line 8,2 8,24" -draw "line 8,24 30,24" \
    -draw "line 2,8 24,8" -draw "line 24,8 24,30" \
    -stroke '#c0392b' -strokewidth 1 -draw "rectangle 11,11 21,21"
emit crop crop.png cropmask.png

shape contrast -fill white -stroke '#2b2b2b' -draw "circle 16,16 16,3" \
    -fill '#2b2b2b' -stroke none -draw "path 'M 16,3 A 13,13 0 0,1 16,29 Z'"
emit contrast contrast.png contrastmask.png

shape bw -stroke '#2b2b2b' -fill '#2b2b2b' -draw "rectangle 3,3 10,28" \
    -fill '#777777' -draw "rectangle 11,3 19,28" -fill '#dddddd' -draw "rectangle 20,3 28,28"
emit bw bw.png bwmask.png

# Same outline as bw: the program gives sepia the mask of bw.
shape sepia -stroke '#4a3216' -fill '#4a3216' -draw "rectangle 3,3 10,28" \
    -fill '#9c7446' -draw "rectangle 11,3 19,28" -fill '#e9d6b4' -draw "rectangle 20,3 28,28"
emit sepia sepia.png

# ring_arrow <name> <colour> <gap polygon> <arrowhead polygon>: a ring with a
# wedge cut out and an arrowhead at one end of the cut (ImageMagick 6 closes
# stroked arcs, so the ring is cut instead).
ring_arrow() {
    "$IM" -size 32x32 xc:none -fill none -stroke "$2" -strokewidth 4 -draw "circle 16,16 16,6" \
        \( -size 32x32 xc:none -fill black -draw "polygon $3" \) -compose DstOut -composite \
        -compose Over -fill "$2" -stroke none -draw "polygon $4" "$TMP/$1.png"
}

ring_arrow rotate90 '#3a5fa8' "16,16 32,26 32,32 18,32" "17,31 26,17 31,29"
emit rotate90 rotate90.png rotate90mask.png

ring_arrow rotate270 '#3a5fa8' "16,16 0,26 0,32 14,32" "15,31 6,17 1,29"
emit rotate270 rotate270.png rotate270mask.png

shape slideshow -fill '#2b2b2b' -stroke '#2b2b2b' -draw "roundrectangle 2,5 29,25 3,3" \
    -draw "line 16,25 16,29" -draw "line 10,29 22,29" \
    -fill '#f0c419' -stroke none -draw "polygon 12,9 22,15 12,21"
emit slideshow slideshow.png slideshowmask.png

shape checkall -fill white -stroke '#2b2b2b' -draw "rectangle 3,3 28,28" \
    -fill none -stroke '#2e8b2e' -strokewidth 4 -draw "line 8,16 14,23" -draw "line 14,23 25,8"
emit checkall checkall.png checkallmask.png

shape uncheckall -fill white -stroke '#2b2b2b' -draw "rectangle 3,3 28,28"
emit uncheckall uncheckall.png uncheckallmask.png

# Drawn inside the bw outline: the program gives it the mask of bw.
shape resizecanvas -fill '#f4f4f4' -stroke '#2b2b2b' -draw "rectangle 3,3 28,28" \
    -fill '#9cc0ea' -stroke '#3a5fa8' -draw "rectangle 10,10 21,21" \
    -stroke '#2b2b2b' -draw "line 5,5 9,9" -draw "line 26,5 22,9" \
    -draw "line 5,26 9,22" -draw "line 26,26 22,22"
emit resizecanvas resizecanvas.png

shape vertical -fill '#3a5fa8' -stroke none -draw "polygon 16,2 26,13 6,13" \
    -fill '#9cc0ea' -draw "polygon 16,30 26,19 6,19" \
    -stroke '#2b2b2b' -draw "line 3,16 29,16"
emit vertical vertical.png verticalmask.png

shape horizontal -fill '#3a5fa8' -stroke none -draw "polygon 2,16 13,6 13,26" \
    -fill '#9cc0ea' -draw "polygon 30,16 19,6 19,26" \
    -stroke '#2b2b2b' -draw "line 16,3 16,29"
emit horizontal horizontal.png horizontalmask.png

shape zoompic -fill '#dcebfa' -stroke '#2b2b2b' -strokewidth 3 -draw "circle 13,13 13,4" \
    -strokewidth 5 -draw "line 20,20 29,29"
emit zoompic zoompic.png zoommask.png

shape resize -fill '#9cc0ea' -stroke '#3a5fa8' -draw "rectangle 3,14 17,28" \
    -stroke '#2b2b2b' -strokewidth 3 -draw "line 14,17 27,4" \
    -fill '#2b2b2b' -stroke none -draw "polygon 29,2 29,12 19,2"
emit resize resize.png resizemask.png

shape save -fill '#3a5fa8' -stroke '#1d2f52' -draw "path 'M 3,3 L 25,3 L 29,7 L 29,29 L 3,29 Z'" \
    -fill white -stroke none -draw "rectangle 8,4 23,12" \
    -fill '#d9dce1' -draw "rectangle 8,18 24,28" -fill '#1d2f52' -draw "rectangle 18,5 21,11"
emit save save.png savemask.png

ring_arrow restore '#b0702a' "16,16 0,0 0,16" "0,17 12,17 6,8"
emit restore restore.png restoremask.png

shape cancelpic -fill '#c0392b' -stroke '#7d241b' -draw "circle 16,16 16,2" \
    -stroke white -strokewidth 4 -draw "line 10,10 22,22" -draw "line 22,10 10,22"
emit cancelpic cancel.png cancelmask.png

# ------------------------------------------------- settings drawer pages --
shape disk -fill '#5b6678' -stroke '#2b2f38' -draw "path 'M 4,4 L 24,4 L 28,8 L 28,28 L 4,28 Z'" \
    -fill white -stroke none -draw "rectangle 9,5 22,12" -fill '#d9dce1' -draw "rectangle 9,18 23,27"
emit disk disk.png diskmask.png

shape html -fill '#f4f4f4' -stroke '#e06b1f' -draw "roundrectangle 1,5 30,26 4,4" \
    -fill '#e06b1f' -stroke none -font "$FONT" -pointsize 11 -draw "text 3,20 '</>'"
emit html html.png htmlmask.png

shape copyright -fill white -stroke '#2b2b2b' -strokewidth 3 -draw "circle 16,16 16,3" \
    -fill '#2b2b2b' -stroke none -font "$FONT" -pointsize 18 -draw "text 9,23 'C'"
emit copyright copyright.png "copyright mask.png"

shape indexpic -fill '#f4f4f4' -stroke '#3d4046' -draw "rectangle 2,2 29,29" \
    -fill '#9cc0ea' -stroke none \
    -draw "rectangle 5,5 11,11" -draw "rectangle 13,5 19,11" -draw "rectangle 21,5 27,11" \
    -draw "rectangle 5,13 11,19" -draw "rectangle 13,13 19,19" -draw "rectangle 21,13 27,19" \
    -draw "rectangle 5,21 11,27" -draw "rectangle 13,21 19,27" -draw "rectangle 21,21 27,27"
emit indexpic indexpic.png indexmask.png

shape quicktime -fill '#2b2b2b' -stroke none -draw "rectangle 2,4 29,27" \
    -fill white -draw "rectangle 4,6 6,8" -draw "rectangle 4,12 6,14" -draw "rectangle 4,18 6,20" \
    -draw "rectangle 4,23 6,25" -draw "rectangle 25,6 27,8" -draw "rectangle 25,12 27,14" \
    -draw "rectangle 25,18 27,20" -draw "rectangle 25,23 27,25" \
    -fill '#6fa8dc' -draw "rectangle 9,7 22,24"
emit quicktime quicktime.png "quicktime mask.png"

shape image -fill '#bfe0ff' -stroke '#3d4046' -draw "rectangle 2,4 29,27" \
    -fill '#3f8f3f' -stroke none -draw "polygon 3,26 12,13 19,22 23,17 28,26" \
    -fill '#f0c419' -draw "circle 22,10 22,7"
emit image image.png imagemask.png

shape folder -fill '#e8b33a' -stroke '#8a6212' \
    -draw "path 'M 2,8 L 11,8 L 13,5 L 29,5 L 29,27 L 2,27 Z'" \
    -fill '#f3cd6b' -stroke none -draw "rectangle 3,12 28,26"
emit folder folder.png foldermask.png

shape plugin -fill '#8e5bb5' -stroke '#4d2e66' \
    -draw "path 'M 4,9 L 12,9 A 4,4 0 1,1 20,9 L 27,9 L 27,16 A 4,4 0 1,1 27,24 L 27,28 L 4,28 Z'"
emit plugin plugin.png pluginmask.png

shape tools -fill '#7a7f88' -stroke '#3d4046' -strokewidth 5 -draw "line 7,25 21,11" \
    -strokewidth 2 -draw "circle 23,9 23,3" -fill none -stroke none \
    -fill white -draw "polygon 22,3 29,3 29,10"
emit tools tools.png toolsmask.png

# ------------------------------------------------------ window backdrops --
"$IM" -size 597x315 gradient:'#24344f-#6d8fbf' \
    -fill '#ffffff22' -draw "circle 470,80 470,10" -draw "circle 520,230 520,180" \
    -fill white -font "$FONT" -pointsize 40 -draw "text 32,90 'Vignora Pro'" \
    -quality 90 -strip "$RES/aboutwindow.jpg"

"$IM" -size 600x400 gradient:'#f6f3ea-#d8e2ef' \
    -fill '#3a5fa81a' -draw "rectangle 0,340 600,400" \
    -fill '#3a5fa8' -font "$FONT" -pointsize 22 -draw "text 20,84 'Vignora'" \
    -draw "text 20,112 'Pro'" \
    -quality 90 -strip "$RES/wizardwindow.jpg"

echo "interface pictures written to $RES"
