#!/bin/sh
# The program on PHOTOS, whose originals folder holds a link to a file
# outside in place of a backup: restore the originals, then make the pages,
# each waited for (its alert or its notice).
. "$(dirname "$0")/../e2e_lib.sh"
said() {
    grep -c "Vignora: alert:" "$ROOT/vignora.out" 2>/dev/null
}
start_fake
start_vignora "$PHOTOS"
waitfor '[ "$(notified "Folder read")" -ge 1 ]' || echo "NO-FOLDER-READ"
before=$(said)
echo "RORG: $(send_on_folder RORG "$PHOTOS")"
waitfor '[ "$(said)" -gt "$before" ] || [ "$(notified "Originals restored")" -ge 1 ]' ||
    echo "NO-ANSWER-TO-RORG"
before=$(said)
echo "MKPG: $(send_on_folder MKPG "$PHOTOS")"
waitfor '[ "$(said)" -gt "$before" ] || [ "$(notified "Make all completed")" -ge 1 ]' ||
    echo "NO-ANSWER-TO-MKPG"
stop_vignora
stop_fake
