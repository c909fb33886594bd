#!/bin/sh
# Makes the pages of PHOTOS, each time in a new start of the program:
# first as the folder is; then after another program added a photo that
# sorts first (NEW, copied in as aaa.jpg) and an empty file (cove.jpg); then
# after another program renamed forest.jpg to woods.jpg, and once more as it
# is (the run before wrote woods.jpg anew); then after a sync tool "renamed"
# sunset.jpg to dusk.jpg by copying it and removing the original, and once
# more as it is. What each round left is copied to $ROOT/round<N>.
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
round 4
cp "$PHOTOS/sunset.jpg" "$PHOTOS/dusk.jpg"
rm "$PHOTOS/sunset.jpg"
round 5
round 6
stop_fake
