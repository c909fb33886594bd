#!/bin/sh
# The folder PHOTOS goes away while the command CODE works on it: the
# stand-in (SHIM) holds the program's renames under the folder after
# VG_HOLD_AFTER_RENAMES of them; meanwhile the folder is removed (MOVE
# empty) or moved to MOVE, and then the program is let go on.
. "$(dirname "$0")/../e2e_lib.sh"
export VG_HOLD_FILE="$ROOT/release"
start_fake
start_vignora_on_faulty_disk "$PHOTOS"
waitfor '[ "$(notified "Folder read")" -ge 1 ]' || echo "NO-FOLDER-READ"
echo "SENT: $(send_on_folder "$CODE" "$PHOTOS")"
waitfor '[ -e "$VG_HOLD_FILE.held" ]' || echo "NO-HOLD"
if [ -n "$MOVE" ]; then
    mv "$PHOTOS" "$MOVE"
else
    # As a user's rm -rf beside the program's writers: one that puts a file
    # into a folder rm emptied already stops it, so it is run again until
    # the folder is gone.
    tries=0
    while [ -e "$PHOTOS" ] && [ "$tries" -lt 100 ]; do
        rm -rf "$PHOTOS" 2>/dev/null || true
        tries=$((tries + 1))
    done
fi
touch "$VG_HOLD_FILE"
waitfor 'grep -q "Vignora: alert:" "$ROOT/vignora.out"' || echo "NO-ALERT"
echo "STILL: $(send VgNa ZZZZ "{'----': '$ROOT'}")"
stop_vignora
stop_fake
