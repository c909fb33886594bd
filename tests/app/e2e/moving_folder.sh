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
    rm -rf "$PHOTOS"
fi
touch "$VG_HOLD_FILE"
waitfor 'grep -q "Vignora: alert:" "$ROOT/vignora.out"' || echo "NO-ALERT"
echo "STILL: $(send VgNa ZZZZ "{'----': '$ROOT'}")"
stop_vignora
stop_fake
