#!/bin/sh
# Make pages on a disk that fills up part-way: the program runs with the
# full-disk stand-in (SHIM) preloaded, which lets VG_DISK_BYTES bytes reach
# the files under PHOTOS (and fails their close with VG_DISK_CLOSE).
. "$(dirname "$0")/../e2e_lib.sh"
start_fake
start_vignora_on_faulty_disk "$PHOTOS"
waitfor '[ "$(notified "Folder read")" -ge 1 ]' || echo "NO-FOLDER-READ"
echo "MKPG: $(send VgNa MKPG "{'----': '$PHOTOS'}")"
# The run stops with its alert, which the program also writes to its log.
waitfor 'grep -q "is full" "$ROOT/vignora.out"' || echo "NO-ALERT"
echo "STILL: $(send VgNa ZZZZ "{'----': '$PHOTOS'}")"
stop_vignora
stop_fake
