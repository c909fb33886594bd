#!/usr/bin/env bash
# Installs the build into a folder of its own, as a package build does, and
# checks the result with the desktop's own tools: the desktop entry, the
# metainfo, the manual page, the icons, the types of the program's files
# as file managers see them, and no copy of the system's JavaScript.
#   check_install.sh <build folder>
set -u
BUILD=$1
ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT
DEST=$ROOT/dest
SHARE=$DEST/usr/share
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

DESTDIR=$DEST cmake --install "$BUILD" --prefix /usr >"$ROOT/install.log" 2>&1 ||
    { cat "$ROOT/install.log"; echo "FAIL: cmake --install"; exit 1; }

entry=$SHARE/applications/org.vignora.Vignora.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate"
appstreamcli validate --no-net "$SHARE/metainfo/org.vignora.Vignora.metainfo.xml" ||
    fail "appstreamcli validate"
grep -qx 'Categories=Graphics;Photography;' "$entry" || fail "categories: $(grep ^Categories "$entry")"

# The manual page renders without a warning and names every option --help gives.
page=$SHARE/man/man1/vignora.1
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man page warnings: $warnings"
lexgrog "$page" >/dev/null || fail "whatis cannot read the man page's NAME"
for option in $(env -u DISPLAY -u WAYLAND_DISPLAY VIGNORA_LANGUAGE=en "$DEST/usr/bin/vignora" --help |
                grep -o -- '--\?[a-z][a-z-]*' | sort -u); do
    grep -q -- "$(printf '%s' "$option" | sed 's/-/\\\\-/g')" "$page" || fail "man page lacks $option"
done

# What the manual page refers to is installed, and no file is empty.
[ -s "$SHARE/doc/vignora/README.md" ] || fail "the README the manual page names is not installed"
empty=$(find "$DEST" -type f -empty -print)
[ -z "$empty" ] || fail "empty files installed: $empty"

# Fixed-size icons beside the scalable one, each of its size.
[ -f "$SHARE/icons/hicolor/scalable/apps/org.vignora.Vignora.svg" ] || fail "no scalable icon"
for size in 48 64 128 256; do
    icon=$SHARE/icons/hicolor/${size}x${size}/apps/org.vignora.Vignora.png
    [ "$(identify -format '%m %wx%h' "$icon" 2>/dev/null)" = "PNG ${size}x${size}" ] ||
        fail "icon $size: $(identify "$icon" 2>&1)"
done

# The lightbox pages take Prototype and script.aculo.us from the system.
copies=$(find "$DEST" \( -name 'prototype*.js' -o -name 'scriptaculous.js' -o -name 'effects.js' \
                       -o -name 'builder.js' \) -print)
[ -z "$copies" ] || fail "copies of the system's scripts: $copies"

# A document and a settings set are told by their content; a settings set
# also by its extension; another SQLite file stays one.
update-mime-database "$SHARE/mime" || fail "update-mime-database"
files=$ROOT/files
mkdir -p "$files"
sqlite3 "$files/Holidays" "PRAGMA application_id=$((0x56674E64)); CREATE TABLE r(a);"
sqlite3 "$files/Bright.vgs" "PRAGMA application_id=$((0x56674E73)); CREATE TABLE r(a);"
sqlite3 "$files/Bright copy" "PRAGMA application_id=$((0x56674E73)); CREATE TABLE r(a);"
sqlite3 "$files/other.db" "CREATE TABLE r(a);"
printf 'not a database\n' >"$files/notes.vgs"
expect() { # file, type, desktop
    got=$(env -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID -u DESKTOP_SESSION \
          XDG_CURRENT_DESKTOP="$3" XDG_DATA_DIRS="$SHARE:/usr/share" xdg-mime query filetype "$files/$1")
    [ "$got" = "$2" ] || fail "$3: $1 is '$got', not $2"
}
# GNOME's file manager asks GIO; a desktop xdg-mime does not know asks the
# shared-mime-info database through File::MimeInfo.
for desktop in GNOME X-Generic; do
    expect Holidays application/x-vignora-document $desktop
    expect Bright.vgs application/x-vignora-settings $desktop
    expect "Bright copy" application/x-vignora-settings $desktop
    expect other.db application/vnd.sqlite3 $desktop
done
expect notes.vgs application/x-vignora-settings GNOME

# The desktop entry opens both kinds; folders keep the file manager's choice.
update-desktop-database "$SHARE/applications" || fail "update-desktop-database"
for type in application/x-vignora-document application/x-vignora-settings; do
    got=$(XDG_CURRENT_DESKTOP=X-Generic XDG_DATA_DIRS="$SHARE:/usr/share" XDG_DATA_HOME="$ROOT/data" \
          XDG_CONFIG_HOME="$ROOT/config" xdg-mime query default "$type")
    [ "$got" = org.vignora.Vignora.desktop ] || fail "default for $type is '$got'"
done
grep -q 'inode/directory' "$entry" && fail "the entry claims folders"

[ $failures -eq 0 ] && echo "install checked"
exit $((failures != 0))
