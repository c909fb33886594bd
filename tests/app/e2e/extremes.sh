#!/bin/sh
# The program on PHOTOS with the chosen settings set's values: each command
# of CODES is sent in turn and must end (its notice, or an alert) within
# seconds; then the program must still answer.
. "$(dirname "$0")/../e2e_lib.sh"
said() {
    grep -c "Vignora: alert:" "$ROOT/vignora.out" 2>/dev/null
}
start_fake
start_vignora "$PHOTOS"
waitfor '[ "$(notified "Folder read")" -ge 1 ]' || echo "NO-FOLDER-READ"
for code in $CODES; do
    case $code in
    MKPG) notice="Make all completed" ;;
    MKCP) notice="Copyrights inserted into images" ;;
    MKQT) notice="Quicktime movie created" ;;
    esac
    before=$(said)
    done_before=$(notified "$notice")
    echo "$code: $(send_on_folder "$code" "$PHOTOS")"
    waitfor '[ "$(said)" -gt "$before" ] || [ "$(notified "$notice")" -gt "$done_before" ]' ||
        echo "NO-END-OF-$code"
done
echo "ALIVE: $(send VgNa ZZZZ "{'----': '$PHOTOS'}")"
kill "$VPID" 2>/dev/null
waitfor '! kill -0 "$VPID" 2>/dev/null' 30 || { echo "NO-END"; kill -9 "$VPID" 2>/dev/null; }
wait "$VPID"
echo "EXIT: $?"
stop_fake
