#!/bin/sh
# Runs inside dbus-run-session: starts the stand-in notification service and
# the program on the private bus, then drives the command bus as an outside
# script would. Everything comes in through the environment:
#   ROOT (temp folder with home, config, data, cache, runtime), FAKE, LOG,
#   VIGNORA, PHOTOS, MAKE_ALL (1 when the make-all worker is built in).
. "$(dirname "$0")/e2e_lib.sh"

start_fake
# Launched with the folder, as the desktop does for a folder dropped on it.
start_vignora "$PHOTOS"
waitfor 'grep -q "Folder read" "$LOG"' || echo "NO-FOLDER-READ"

echo "GOOD: $(send VgNa MKPG "{'----': '$PHOTOS'}")"
echo "MISSING: $(send VgNa MKPG "{'----': '$PHOTOS/gone'}")"
echo "BADNAME: $(send VgNa RIMG "{'----': '$PHOTOS', 'NAME': '../outside'}")"
echo "BADCREA: $(send VgNa CCRE "{'----': '$PHOTOS', 'CREA': 'TOOLONG'}")"
echo "UNKNOWN: $(send VgNa ZZZZ "{'----': '$PHOTOS'}")"
# A second launch hands its folder to the running program and ends.
mkdir -p "$ROOT/More"
cp "$PHOTOS"/*.jpg "$ROOT/More/" 2>/dev/null
timeout 20 "$VIGNORA" "$ROOT/More" >"$ROOT/second.out" 2>&1
echo "SECOND: $?"
waitfor '[ "$(grep -c "Folder read" "$LOG")" -ge 2 ]' || echo "NO-SECOND-FOLDER-READ"
echo "OPENMISSING: $(gdbus call --session --dest org.vignora.Vignora --object-path /org/vignora/Vignora \
    --method org.vignora.Vignora.Open "['$ROOT/gone']" 2>&1)"
if [ "$MAKE_ALL" = 1 ]; then
    waitfor 'grep -q "Make all completed" "$LOG"' || echo "NO-MAKE-ALL"
fi
# The system's request for the preferences: answered at once, then the
# window opens; a second request while it is open brings it to the front.
echo "PREF: $(send aevt pref "{}")"
waitfor 'grep -q "the preferences window is open" "$ROOT/vignora.out"' || echo "NO-PREFS-WINDOW"
echo "PREFAGAIN: $(send aevt pref "{}")"
waitfor 'grep -q "the preferences window comes to the front" "$ROOT/vignora.out"' ||
    echo "NO-PREFS-FRONT"
stop_vignora
stop_fake
exit 0
