#!/usr/bin/env bash
# Holds the README's list of runtime packages against what the program
# really uses: it runs the built program on an X server of its own, reads
# which files it mapped (/proc/PID/maps), and asks dpkg whose they are. The
# Qt plugins it loads and the libraries it links must be listed, and every
# listed package must own something the program loaded or reads.
#   runtime_packages.sh <source folder> <build folder> <ON|OFF: sanitizers>
set -u
SRC=$1 BUILD=$2 SANITIZED=${3:-OFF}
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT
export ROOT FAKE=$BUILD/tests/vg_fake_notifications LOG=$ROOT/notes VIGNORA=$BUILD/bin/vignora
mkdir -p "$ROOT/home" "$ROOT/config" "$ROOT/data" "$ROOT/cache" "$ROOT/runtime"
chmod 700 "$ROOT/runtime"
export PHOTOS=$ROOT/home/Photos
mkdir -p "$PHOTOS"
for kind in jpg png tif gif; do
    convert -size 64x48 gradient:skyblue-tan "$PHOTOS/photo.$kind"
done

# The program on the desktop's platform, not the tests' offscreen one.
xvfb-run -a -s '-screen 0 1280x800x24' dbus-run-session -- bash -c '
    source "'"$SRC"'/tests/app/e2e_lib.sh"
    export QT_QPA_PLATFORM=xcb
    # In French, so that Qt'"'"'s own catalogues are loaded too.
    export VIGNORA_LANGUAGE=fr
    start_fake
    start_vignora "$PHOTOS"
    waitfor "[ \$(notified \"Folder read\") -ge 1 ]" 30 || echo NO-FOLDER-READ
    grep -o "/[^ ]*\.\(so\|qm\)[^ ]*" /proc/$VPID/maps | sort -u >"$ROOT/maps"
    stop_vignora
    kill $FAKE_PID' 2>&1 | grep -v 'fd limit'
[ -s "$ROOT/maps" ] || { echo "FAIL: the program mapped nothing"; exit 1; }

# The owners of every mapped file and of the page libraries, asked of dpkg
# at once; with /usr merged, dpkg may know a file under /lib instead.
scripts="/usr/share/javascript/prototype/prototype.js /usr/share/javascript/scriptaculous/scriptaculous.js
         /usr/share/javascript/scriptaculous/effects.js /usr/share/javascript/scriptaculous/builder.js"
for f in $(cat "$ROOT/maps") $scripts; do
    real=$(readlink -f "$f")
    printf '%s %s %s\n' "$f" "$real" "${real#/usr}"
done >"$ROOT/paths"
dpkg -S $(awk '{print $2, $3}' "$ROOT/paths") 2>/dev/null | sed 's/^\([^:]*\)[^ ]* \(.*\)$/\2 \1/' \
    >"$ROOT/owned"
owner() {
    local real
    real=$(readlink -f "$1")
    awk -v a="$real" -v b="${real#/usr}" '$1 == a || $1 == b {print $2; exit}' "$ROOT/owned"
}

# Every package name in backquotes between the README's two marks.
listed=$(sed -n '/<!-- runtime-packages -->/,/<!-- \/runtime-packages -->/p' "$SRC/README.md" |
         grep -o '`[a-z0-9][a-z0-9.+-]*`' | tr -d '`' | sort -u)
[ -n "$listed" ] || { echo "FAIL: the README lists no runtime packages"; exit 1; }

# What the program needs: the owners of the plugins and of Qt's catalogues
# it loaded, of the libraries it names, and of the page libraries it copies
# into sites.
needed=$(grep '/qt6/plugins/\|/qt6/translations/' "$ROOT/maps" | while read -r f; do owner "$f"; done)
# The sanitizer build is a debug build, which links more than the program a
# package ships: its linked libraries prove nothing about the list.
linked=$(readelf -d "$VIGNORA" | sed -n 's/.*NEEDED.*\[\(.*\)\]/\1/p')
[ "$SANITIZED" = ON ] && linked=
for lib in $linked; do
    path=$(grep -F "/$lib" "$ROOT/maps" | head -1)
    [ -n "$path" ] || { fail "$lib is linked but was not mapped"; continue; }
    needed="$needed $(owner "$path")"
done
for script in $scripts; do
    needed="$needed $(owner "$script")"
done
needed=$(printf '%s\n' $needed | sort -u)
for p in $needed; do
    printf '%s\n' $listed | grep -qx "$p" || fail "$p is used but not in the README's list"
done
# And nothing listed that the program does not use.
used=$(while read -r f; do owner "$f"; done <"$ROOT/maps" | sort -u)
for p in $listed; do
    printf '%s\n' $needed $used | grep -qx "$p" || fail "$p is listed but the program used none of it"
done

[ $failures -eq 0 ] && echo "runtime packages checked: $(printf '%s ' $needed)"
exit $((failures != 0))
