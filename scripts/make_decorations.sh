#!/usr/bin/env bash
# Draws Vignora's own decoration library (frames, navigation buttons, home
# buttons, page backgrounds and watermark pictures) and the site badge with
# ImageMagick. The output is committed; run this again after changing a
# drawing:   scripts/make_decorations.sh [resources-folder]
#
# Frames are drawn whole around an empty square and then cut into the ten
# pieces the index pages assemble, so corners and edges always meet. Edge
# pieces are thin slices taken where the frame does not change along the
# edge, because the pages repeat them.
set -euo pipefail

RES=${1:-"$(cd "$(dirname "$0")/.." && pwd)/resources"}
LIB="$RES/VignoraPlugins"
IM=${IM:-convert}
SEED=1847 # fixed, so that a rerun draws the same pixels
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

# Strip dates and other chunks that would change the files on every run.
OUT_OPTS=(-strip -define png:exclude-chunks=date,time)

# segments "x1,y1 x2,y2 ..." -> draw primitives of one line per segment.
# ImageMagick 6 strokes an open polyline as if it were partly closed, so
# strokes are drawn as segments with round caps, which also round the joins.
segments() {
    local prev="" p out=""
    for p in $1; do
        [ -n "$prev" ] && out+="line $prev $p "
        prev=$p
    done
    echo "stroke-linecap round $out"
}

mkdir -p "$LIB"/{frames,nextprevious,Home,backplanes,copyrights,Settings}
touch "$LIB/Settings/.keep"

# ---------------------------------------------------------------- frames --

# cut_frame <template> <set folder> L T R B BCL BCR C
# Cuts a template of (L+C+R) x (T+C+B) pixels, whose inner C x C square is
# where the thumbnail goes, into the ten pieces.
cut_frame() {
    local tpl=$1 dir=$2 L=$3 T=$4 R=$5 B=$6 BCL=$7 BCR=$8 C=$9
    local S=8 # slice length of the repeated edge pieces
    local mid=$((C / 2))
    mkdir -p "$dir"
    rm -f "$dir"/*.png "$dir"/*.gif "$dir"/*.jpg
    crop() { "$IM" "$tpl" -crop "$1" +repage "${OUT_OPTS[@]}" "PNG32:$dir/$2.png"; }
    crop "${L}x${T}+0+0" topleft
    crop "${S}x${T}+$((L + mid))+0" top
    crop "${R}x${T}+$((L + C))+0" topright
    crop "${L}x${S}+0+$((T + mid))" left
    crop "${R}x${S}+$((L + C))+$((T + mid))" right
    crop "${L}x${B}+0+$((T + C))" bottomleft
    crop "${BCL}x${B}+${L}+$((T + C))" bottomcenterleft
    crop "${S}x${B}+$((L + mid))+$((T + C))" bottom
    crop "${BCR}x${B}+$((L + C - BCR))+$((T + C))" bottomcenterright
    crop "${R}x${B}+$((L + C))+$((T + C))" bottomright
}

# A flat mat or moulding (colour $2, width M) with a hairline where it meets
# the picture, lying on the page with a soft shadow.
# mat_frame <set> <mat colour> <outer line> <inner line> M BOTTOM_EXTRA RADIUS
mat_frame() {
    local name=$1 mat=$2 outer=$3 inner=$4 M=$5 BX=$6 RAD=$7
    local C=120 PAD=5 SH=9 # shadow room left/top and right/bottom
    local L=$((PAD + M)) T=$((PAD + M)) R=$((SH + M)) B=$((SH + M + BX))
    local W=$((L + C + R)) H=$((T + C + B))
    local x0=$PAD y0=$PAD x1=$((L + C + M - 1)) y1=$((T + C + M + BX - 1))
    "$IM" -size ${W}x${H} xc:none \
        \( -size ${W}x${H} xc:none -fill 'rgba(0,0,0,0.42)' \
        -draw "roundrectangle $((x0 + 1)),$((y0 + 3)) $((x1 + 1)),$((y1 + 3)) $RAD,$RAD" \
        -channel A -blur 0x3.2 +channel \) -compose over -composite \
        -fill "$mat" -stroke "$outer" -strokewidth 1 \
        -draw "roundrectangle $x0,$y0 $x1,$y1 $RAD,$RAD" \
        -fill none -stroke "$inner" -draw "rectangle $((L - 1)),$((T - 1)) $((L + C)),$((T + C))" \
        -stroke none -fill none -compose copy -region ${C}x${C}+${L}+${T} -alpha transparent +region \
        "$TMP/$name.png"
    cut_frame "$TMP/$name.png" "$LIB/frames/$name" $L $T $R $B 18 18 $C
}

# A thin white mat with a soft shadow: quiet, suits every picture.
mat_frame WhiteMat '#fbfaf6' '#dcd8cf' '#c9c3b8' 9 0 1
# A polaroid print: broad bottom border, softly rounded corners.
mat_frame Polaroid '#f6f3ea' '#e2ddd0' '#d3cdbf' 10 26 5
# A slim black gallery moulding with a white hairline next to the picture.
mat_frame GalleryBlack '#1d1d1f' '#000000' '#f2f2f2' 7 0 1

# A dark wood moulding: grain runs along every side, the four sides meet in
# mitres, and light from the top left shapes the bevel.
wood_frame() {
    local name=DarkWood M=16 C=120
    local L=$M T=$M R=$M B=$M W=$((M + C + M)) H=$((M + C + M))
    # Grain that varies only across the side, so the repeated slices tile.
    "$IM" -seed $SEED -size 1x$H xc:gray50 +noise Gaussian -colorspace Gray \
        -blur 0x0.6 -resize "${W}x${H}!" "$TMP/grain_row.png"
    "$IM" -size 1x256 gradient:'#1c110a-#7a4d2b' "$TMP/woodclut.png"
    "$IM" "$TMP/grain_row.png" -auto-level -level 12%,88% "$TMP/woodclut.png" -clut "$TMP/wood_h.png"
    "$IM" "$TMP/wood_h.png" -transpose "$TMP/wood_v.png"
    # Mitre masks: white where the top and bottom sides are.
    "$IM" -size ${W}x${H} xc:black -fill white \
        -draw "polygon 0,0 $((W - 1)),0 $((W - R)),$T $L,$T" \
        -draw "polygon 0,$((H - 1)) $((W - 1)),$((H - 1)) $((W - R)),$((H - B)) $L,$((H - B))" \
        "$TMP/mitre.png"
    "$IM" "$TMP/wood_v.png" "$TMP/wood_h.png" "$TMP/mitre.png" -composite "$TMP/wood.png"
    # Bevel: each side lit differently, plus a rounded profile across it.
    "$IM" -size ${W}x${H} xc:gray50 \
        -fill gray72 -draw "polygon 0,0 $((W - 1)),0 $((W - R)),$T $L,$T" \
        -fill gray62 -draw "polygon 0,0 $L,$T $L,$((H - B)) 0,$((H - 1))" \
        -fill gray40 -draw "polygon $((W - 1)),0 $((W - R)),$T $((W - R)),$((H - B)) $((W - 1)),$((H - 1))" \
        -fill gray30 -draw "polygon 0,$((H - 1)) $((W - 1)),$((H - 1)) $((W - R)),$((H - B)) $L,$((H - B))" \
        "$TMP/light.png"
    # Profile: bright outer lip, a groove in the middle, a dark inner edge.
    "$IM" -size ${W}x${H} xc:gray50 -fill none -strokewidth 1 \
        -stroke gray85 -draw "rectangle 0,0 $((W - 1)),$((H - 1))" \
        -stroke gray64 -draw "rectangle 1,1 $((W - 2)),$((H - 2))" \
        -stroke gray36 -draw "rectangle 6,6 $((W - 7)),$((H - 7))" \
        -stroke gray66 -draw "rectangle 7,7 $((W - 8)),$((H - 8))" \
        -stroke gray25 -draw "rectangle $((M - 2)),$((M - 2)) $((W - M + 1)),$((H - M + 1))" \
        -stroke gray12 -draw "rectangle $((M - 1)),$((M - 1)) $((W - M)),$((H - M))" \
        "$TMP/profile.png"
    "$IM" "$TMP/wood.png" "$TMP/light.png" -compose Overlay -composite \
        "$TMP/profile.png" -compose Overlay -composite \
        -alpha set -region ${C}x${C}+${L}+${T} -alpha transparent +region \
        "$TMP/$name.png"
    cut_frame "$TMP/$name.png" "$LIB/frames/$name" $L $T $R $B 18 18 $C
}
wood_frame

# --------------------------------------------------------------- buttons --

# Buttons are drawn four times larger and reduced, so their edges are smooth.
# GIF keeps only full transparency, so the soft edge of a shape drawn for
# GIF is blended with the colour it will mostly sit on and then cut at half
# coverage.
BS=40          # button size
BB=$((BS * 4)) # drawing size

# to_gif <drawing with alpha> <matte colour> <out.gif>
to_gif() {
    "$IM" "$1" -resize ${BS}x${BS} \
        \( +clone -alpha extract -threshold 45% \) \
        \( -clone 0 -background "$2" -alpha remove \) \
        -delete 0 +swap -alpha off -compose CopyOpacity -composite \
        "${OUT_OPTS[@]}" "$3"
}

# A chevron pointing right, as draw primitives on a BB square.
chevron_right() { # stroke width
    echo "stroke-width $1 fill none $(segments "$((BB * 42 / 100)),$((BB * 28 / 100)) \
          $((BB * 63 / 100)),$((BB / 2)) $((BB * 42 / 100)),$((BB * 72 / 100))")"
}

# Set 1: dark round buttons with a white chevron.
mkdir -p "$LIB/nextprevious/RoundDark"
"$IM" -size ${BB}x${BB} xc:none \
    -fill '#34373d' -stroke '#1f2125' -strokewidth 4 \
    -draw "circle $((BB / 2)),$((BB / 2)) $((BB / 2)),8" \
    -stroke '#f4f4f4' -draw "$(chevron_right 14)" "$TMP/rd_next.png"
"$IM" "$TMP/rd_next.png" -flop "$TMP/rd_prev.png"
to_gif "$TMP/rd_next.png" '#8c8c8c' "$LIB/nextprevious/RoundDark/next.gif"
to_gif "$TMP/rd_prev.png" '#8c8c8c' "$LIB/nextprevious/RoundDark/previous.gif"

# Set 2: square slate tiles (JPEG, opaque), a soft gradient and an arrow.
mkdir -p "$LIB/nextprevious/SlateSquare"
"$IM" -size ${BB}x${BB} gradient:'#5b626b-#2b2f35' \
    -fill none -stroke 'rgba(255,255,255,0.35)' -strokewidth 4 -draw "line 2,2 $((BB - 3)),2" \
    -stroke 'rgba(0,0,0,0.45)' -draw "line 2,$((BB - 3)) $((BB - 3)),$((BB - 3))" \
    -stroke none -fill '#f2f2f0' \
    -draw "polygon $((BB * 30 / 100)),$((BB * 44 / 100)) $((BB * 52 / 100)),$((BB * 44 / 100)) \
           $((BB * 52 / 100)),$((BB * 30 / 100)) $((BB * 74 / 100)),$((BB / 2)) \
           $((BB * 52 / 100)),$((BB * 70 / 100)) $((BB * 52 / 100)),$((BB * 56 / 100)) \
           $((BB * 30 / 100)),$((BB * 56 / 100))" "$TMP/ss_next.png"
"$IM" "$TMP/ss_next.png" -flop -fill none -stroke 'rgba(255,255,255,0.35)' -strokewidth 4 \
    -draw "line 2,2 $((BB - 3)),2" -stroke 'rgba(0,0,0,0.45)' \
    -draw "line 2,$((BB - 3)) $((BB - 3)),$((BB - 3))" "$TMP/ss_prev.png"
for d in next prev; do
    out=$([ $d = next ] && echo next || echo previous)
    "$IM" "$TMP/ss_$d.png" -resize ${BS}x${BS} -quality 92 "${OUT_OPTS[@]}" \
        "$LIB/nextprevious/SlateSquare/$out.jpg"
done

# Set 3: a light, thin chevron for pale pages.
mkdir -p "$LIB/nextprevious/LightChevron"
"$IM" -size ${BB}x${BB} xc:none -stroke '#7a7670' -draw "$(chevron_right 10)" "$TMP/lc_next.png"
"$IM" "$TMP/lc_next.png" -flop "$TMP/lc_prev.png"
to_gif "$TMP/lc_next.png" '#ffffff' "$LIB/nextprevious/LightChevron/next.gif"
to_gif "$TMP/lc_prev.png" '#ffffff' "$LIB/nextprevious/LightChevron/previous.gif"

# ----------------------------------------------------------- home buttons --

# A house pictogram on a BB square: roof, body and door.
house() { # colour, door colour
    echo "stroke none fill $1 \
      polygon $((BB / 2)),$((BB * 24 / 100)) $((BB * 76 / 100)),$((BB * 48 / 100)) $((BB * 24 / 100)),$((BB * 48 / 100)) \
      rectangle $((BB * 32 / 100)),$((BB * 47 / 100)) $((BB * 68 / 100)),$((BB * 74 / 100)) \
      fill $2 rectangle $((BB * 45 / 100)),$((BB * 58 / 100)) $((BB * 55 / 100)),$((BB * 74 / 100))"
}
rm -f "$LIB/Home"/*
"$IM" -size ${BB}x${BB} xc:none \
    -fill '#34373d' -stroke '#1f2125' -strokewidth 4 \
    -draw "circle $((BB / 2)),$((BB / 2)) $((BB / 2)),8" \
    -draw "$(house '#f4f4f4' '#34373d')" "$TMP/home_rd.png"
to_gif "$TMP/home_rd.png" '#8c8c8c' "$LIB/Home/HomeRoundDark.gif"
"$IM" -size ${BB}x${BB} gradient:'#5b626b-#2b2f35' \
    -fill none -stroke 'rgba(255,255,255,0.35)' -strokewidth 4 -draw "line 2,2 $((BB - 3)),2" \
    -stroke 'rgba(0,0,0,0.45)' -draw "line 2,$((BB - 3)) $((BB - 3)),$((BB - 3))" \
    -draw "$(house '#f2f2f0' '#3c4148')" -resize ${BS}x${BS} -quality 92 "${OUT_OPTS[@]}" \
    "$LIB/Home/HomeSlate.jpg"
"$IM" -size ${BB}x${BB} xc:none -fill none -stroke '#7a7670' -strokewidth 10 \
    -draw "$(segments "$((BB * 22 / 100)),$((BB * 50 / 100)) $((BB / 2)),$((BB * 24 / 100)) \
      $((BB * 78 / 100)),$((BB * 50 / 100))")" \
    -draw "$(segments "$((BB * 32 / 100)),$((BB * 42 / 100)) $((BB * 32 / 100)),$((BB * 76 / 100)) \
      $((BB * 68 / 100)),$((BB * 76 / 100)) $((BB * 68 / 100)),$((BB * 42 / 100))")" \
    -draw "$(segments "$((BB * 45 / 100)),$((BB * 76 / 100)) $((BB * 45 / 100)),$((BB * 60 / 100)) \
      $((BB * 55 / 100)),$((BB * 60 / 100)) $((BB * 55 / 100)),$((BB * 76 / 100))")" \
    "$TMP/home_lc.png"
to_gif "$TMP/home_lc.png" '#ffffff' "$LIB/Home/HomeLight.gif"

# ------------------------------------------------------------ backgrounds --

# Backgrounds repeat across the page, so every texture is made seamless:
# blurs and shifts wrap around the tile's edges.
rm -f "$LIB/backplanes"/*
# Warm paper: fine fibres and a faint cloudiness, kept low in contrast so
# that text and pictures stay in front.
"$IM" -seed $SEED -size 256x256 xc:gray50 +noise Random -colorspace Gray \
    -virtual-pixel tile -blur 0x0.7 -auto-level +level 38%,62% \
    \( -size 256x256 xc:gray50 -seed $((SEED + 1)) +noise Random -colorspace Gray \
    -virtual-pixel tile -blur 0x16 -auto-level +level 40%,60% \) -compose Overlay -composite \
    \( -size 256x256 xc:'#f1ebdf' \) +swap -compose SoftLight -composite \
    -quality 90 "${OUT_OPTS[@]}" "$LIB/backplanes/Paper.jpg"
# Linen: woven threads in both directions over a pale flax ground.
"$IM" -seed $SEED -size 192x192 xc:gray50 +noise Random -colorspace Gray \
    -virtual-pixel tile -motion-blur 0x12+0 -motion-blur 0x12+180 -auto-level "$TMP/weft.png"
"$IM" -seed $((SEED + 2)) -size 192x192 xc:gray50 +noise Random -colorspace Gray \
    -virtual-pixel tile -motion-blur 0x12+90 -motion-blur 0x12+270 -auto-level "$TMP/warp.png"
"$IM" "$TMP/weft.png" "$TMP/warp.png" -compose Multiply -composite -auto-level +level 15%,85% \
    \( -size 192x192 xc:'#e4dccb' \) +swap -compose SoftLight -composite \
    -quality 90 "${OUT_OPTS[@]}" "$LIB/backplanes/Linen.jpg"
# Dark slate: an almost black ground with a fine, cool grain.
"$IM" -seed $SEED -size 256x256 xc:gray50 +noise Gaussian -colorspace Gray \
    -virtual-pixel tile -blur 0x0.7 -level 20%,80% \
    \( -size 256x256 xc:'#2a2d31' \) +swap -compose SoftLight -composite \
    -quality 90 "${OUT_OPTS[@]}" "$LIB/backplanes/DarkSlate.jpg"
# Dark gradient: charcoal at the top fading to near black; a narrow strip
# tall enough for long index pages.
"$IM" -size 16x1800 gradient:'#3b3f45-#121315' -quality 95 "${OUT_OPTS[@]}" \
    "$LIB/backplanes/DarkGradient.jpg"

# ------------------------------------------------------ watermark pictures --

# Each watermark is one pictogram stroked twice: a wide dark edge and a
# narrower white line on it, each made translucent as a whole so that
# crossing strokes do not add up. It reads on light and dark photographs.
# watermark <W> <H> <draw primitives> <out.png> <final size>
watermark() {
    "$IM" -size "$1x$2" xc:none -fill none -stroke black -strokewidth 22 -draw "$3" \
        -channel A -evaluate multiply 0.38 +channel \
        \( -size "$1x$2" xc:none -fill none -stroke white -strokewidth 13 -draw "$3" \
        -channel A -evaluate multiply 0.72 +channel \) -compose over -composite \
        -resize "$5" "${OUT_OPTS[@]}" "PNG32:$4"
}
rm -f "$LIB/copyrights"/*
# The inner "C" as short segments (see segments above).
c_arc=$(awk 'BEGIN { for (a = 40; a <= 320; a += 5) { r = a * 3.14159265 / 180;
    printf "%s%.1f,%.1f", (a > 40 ? " " : ""), 120 + 50 * cos(r), 120 - 50 * sin(r) } }')
watermark 240 240 "circle 120,120 120,22 $(segments "$c_arc")" \
    "$LIB/copyrights/CopyrightSign.png" 120x120
watermark 320 240 "roundrectangle 30,70 290,210 24,24 circle 160,140 160,94 \
    $(segments "112,70 128,40 192,40 208,70") circle 250,100 250,98" \
    "$LIB/copyrights/CameraMark.png" 160x120

# ------------------------------------------------------------------ badge --

# The small "made with Vignora" badge at the foot of the index pages
# (149 x 15, the size the pages announce unless the picture changes).
"$IM" -size 596x60 gradient:'#4a5562-#2a3038' \
    -fill none -stroke 'rgba(255,255,255,0.25)' -strokewidth 4 -draw "line 0,2 595,2" \
    -stroke none -font DejaVu-Sans -pointsize 38 \
    -fill '#c9d0d8' -annotate +92+43 'made with' \
    -font DejaVu-Sans-Bold -fill '#ffffff' -annotate +306+43 'Vignora' \
    -resize '149x15!' -quality 95 "${OUT_OPTS[@]}" "$RES/madewithvignora.jpg"

# ------------------------------------------------------ small program icons --

# The 16 x 16 icons of the edit dialogs' and the viewer's buttons, by the ids
# the program asks for: 240-247 the anchor arrows clockwise from "up", 214
# keep proportions, 256 next, 257 previous, 259 remove, 264 close.
ICONS="$RES/icons"
mkdir -p "$ICONS"
rm -f "$ICONS"/ics*.png
INK='#3a3d42'
small_icon() { # <out id> <drawing at 64 x 64>
    "$IM" "$2" -resize 16x16 "${OUT_OPTS[@]}" "PNG32:$ICONS/ics$1.png"
}
"$IM" -size 64x64 xc:none -fill "$INK" \
    -draw "polygon 32,5 56,31 41,31 41,59 23,59 23,31 8,31" "$TMP/arrow.png"
for i in 0 1 2 3 4 5 6 7; do
    "$IM" "$TMP/arrow.png" -virtual-pixel transparent -distort SRT $((i * 45)) "$TMP/arrow$i.png"
    small_icon $((240 + i)) "$TMP/arrow$i.png"
done
# Keep proportions: two links of a chain.
"$IM" -size 64x64 xc:none -fill none -stroke "$INK" -strokewidth 8 \
    -draw "roundrectangle 6,20 38,44 12,12" -draw "roundrectangle 26,20 58,44 12,12" \
    -virtual-pixel transparent -distort SRT -45 "$TMP/chain.png"
small_icon 214 "$TMP/chain.png"
"$IM" -size 64x64 xc:none -fill "$INK" -draw "polygon 16,8 54,32 16,56" "$TMP/next.png"
small_icon 256 "$TMP/next.png"
"$IM" "$TMP/next.png" -flop "$TMP/prev.png"
small_icon 257 "$TMP/prev.png"
# Remove: a waste bin.
"$IM" -size 64x64 xc:none -fill "$INK" -draw "rectangle 10,12 54,18 rectangle 26,6 38,12" \
    -draw "polygon 14,22 50,22 46,60 18,60" -fill none -stroke white -strokewidth 3 \
    -draw "line 25,28 26,54 line 32,28 32,54 line 39,28 38,54" "$TMP/bin.png"
small_icon 259 "$TMP/bin.png"
# Close: a cross in a disc.
"$IM" -size 64x64 xc:none -fill "$INK" -draw "circle 32,32 32,3" -stroke white -strokewidth 8 \
    -draw "stroke-linecap round line 21,21 43,43 line 43,21 21,43" "$TMP/close.png"
small_icon 264 "$TMP/close.png"

echo "decorations written to $LIB"
