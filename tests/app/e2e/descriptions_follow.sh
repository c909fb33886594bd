#!/bin/sh
# Makes the pages of PHOTOS, each time in a new start of the program:
# first as the folder is; then after another program added a photo that
# sorts first (NEW, copied in as aaa.jpg) and an empty file (cove.jpg); then
# after another program renamed forest.jpg to woods.jpg. What each round
# left is copied to $ROOT/round<N>.
. "$(dirname "$0")/../e2e_lib.sh"
start_fake
round() {
    start_vignora "$PHOTOS"
    waitfor '[ "$(notified "Folder read")" -ge '"$1"' ]' || echo "NO-FOLDER-READ-$1"
    echo "MAKE$1: $(send VgNa MKPG "{'----': '$PHOTOS'}")"
    waitfor '[ "$(notified "Make all completed")" -ge '"$1"' ]' || echo "NO-MAKE-ALL-$1"
    stop_vignora
    cp -a "$PHOTOS" "$ROOT/round$1"
}
round 1
cp "$NEW" "$PHOTOS/aaa.jpg"
: >"$PHOTOS/cove.jpg"
round 2
mv "$PHOTOS/forest.jpg" "$PHOTOS/woods.jpg"
round 3
stop_fake
