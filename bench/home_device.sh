# Sourced by the window benches: a device that has been through the agreement and the tutorial
# and stands at home, made headless on virtual time.
# Usage: prepare_home_device <game> <seed> <work folder> <bench name>; the device's files go to
# <work folder>/data.
prepare_home_device() {
  local game=$1 seed=$2 work=$3 bench=$4
  cat >"$work/start.txt" <<'SCRIPT'
wait-popup POPUP_AGREEMENT
tap btnAgree
wait-screen APCampaign
tap popupTutorial/btnPlay
tap cards[0]
tap cards[3]
advance 0.5
tap cards[1]
tap cards[2]
wait-popup POPUP_RESULT
tap btnOKWin
wait-screen Home
SCRIPT
  "$game" --headless --seed "$seed" --data-dir "$work/data" --script "$work/start.txt" >"$work/start.log" 2>&1 ||
    { echo "$bench: the device could not be prepared"; cat "$work/start.log"; exit 1; }
}
