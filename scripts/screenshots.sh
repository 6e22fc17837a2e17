#!/usr/bin/env bash
# Takes the README's screenshots from the real program on a virtual X display with a tray:
# docs/NAME.png in English and docs/ru/NAME.png in Russian. Takes the program to photograph as
# its argument (build/release/veltrane if none); needs what the end-to-end tests need (Xvfb,
# trayer, xclip, xdotool, ImageMagick).
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/release/veltrane}")
docs="$PWD/docs"
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
# The photographed files, in a folder whose name reads well on a slot.
files=/tmp/Photos
if ! mkdir "$files"; then
  echo "$files is there already: move it away and start again" >&2
  exit 1
fi
trap 'cleanup; rm -rf "$files"' EXIT
touch "$files/IMG_2041.JPG" "$files/holiday photo.jpg" "$files/notes.txt" "$files/отчёт.docx"

source scripts/virtual-desktop.sh
start_virtual_desktop
pids+=("${virtual_desktop_pids[@]}")
export LANG=C.UTF-8 QT_QPA_PLATFORM=xcb
# Where trayer shows the program's icon.
tray_icon=(1908 16)

visible_windows() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | sort || true; }

# Waits for a visible window of process $1 that is not among $2 (a list of ids) and prints it.
wait_for_new_window() {
  local window
  for _ in $(seq 50); do
    window=$(comm -13 <(echo "$2") <(visible_windows "$1") | head -n 1)
    if [ -n "$window" ]; then
      sleep 0.5 # drawn
      echo "$window"
      return 0
    fi
    sleep 0.1
  done
  echo "no new window of process $1" >&2
  return 1
}

# Puts text on the clipboard as another program does, and lets the program capture it.
copy() {
  printf '%s' "$1" | xclip -selection clipboard -t "${2:-UTF8_STRING}"
  sleep 1.2
}

# The rectangle that holds windows $@, as WxH+X+Y.
bounds() {
  local left=100000 top=100000 right=0 bottom=0 X Y WIDTH HEIGHT
  for window in "$@"; do
    eval "$(xdotool getwindowgeometry --shell "$window")"
    ((X < left)) && left=$X
    ((Y < top)) && top=$Y
    ((X + WIDTH > right)) && right=$((X + WIDTH))
    ((Y + HEIGHT > bottom)) && bottom=$((Y + HEIGHT))
  done
  echo "$((right - left))x$((bottom - top))+$left+$top"
}

shoot() { import -window root -crop "$(bounds "${@:2}")" +repage "$1"; }

# Photographs one language: $1 is line 1 of the options file (0 English, 1 Russian), $2 the
# folder for the pictures, the rest the texts copied.
photograph() {
  local language=$1 out=$2 texts=("${@:3}")
  local home="$work/home-$language"
  local data="$home/data/Quorrin Programs/Veltrane"
  mkdir -p "$data" "$home/run" "$out"
  chmod 700 "$home/run"
  # The language, and the popup on; the rest as at a first start.
  printf '%s\r\n' "$language" >"$data/options"
  printf '[ololo]\r\n1=1\r\n' >"$data/option"

  # The clipboard the program finds at its start is its first capture.
  printf '%s' "${texts[0]}" | xclip -selection clipboard
  HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
    XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/run" "$program" >"$work/log-$language" 2>&1 &
  local pid=$!
  pids+=("$pid")
  sleep 3
  copy "${texts[1]}"
  copy "file://$files/IMG_2041.JPG"$'\r\n'"file://$files/holiday%20photo.jpg"$'\r\n' text/uri-list
  # Each copy shows the popup again; it tells of the newest.
  copy "${texts[2]}"
  shoot "$out/popup.png" "$(xdotool search --onlyvisible --pid "$pid" --name '^Veltrane popup')"
  sleep 4 # the popup goes

  local before
  # The main window, the keyboard cursor moved from slot 12 to the newest slot and one back.
  before=$(visible_windows "$pid")
  xdotool mousemove "${tray_icon[@]}" click 1
  local main
  main=$(wait_for_new_window "$pid" "$before")
  xdotool key space Left
  sleep 0.3
  shoot "$out/main-window.png" "$main"

  # The slot editor beside it, from the toolbar's eye button.
  before=$(visible_windows "$pid")
  eval "$(xdotool getwindowgeometry --shell "$main")"
  xdotool mousemove $((X + 114)) $((Y + 16)) click 1
  local editor
  editor=$(wait_for_new_window "$pid" "$before")
  shoot "$out/slot-editor.png" "$main" "$editor"
  xdotool key Escape
  sleep 0.5

  # The tray menu.
  before=$(visible_windows "$pid")
  xdotool mousemove "${tray_icon[@]}" click 3
  local menu
  menu=$(wait_for_new_window "$pid" "$before")
  shoot "$out/tray-menu.png" "$menu"

  # The options dialog, from the menu's third item.
  xdotool key Down Down Down Return
  local options
  options=$(wait_for_new_window "$pid" "$before")
  shoot "$out/options.png" "$options"
  xdotool key Escape
  sleep 0.5

  # The batch renamer, started as the slot editor starts it, for four files.
  local list="$data/471108"
  {
    printf '\xEF\xBB\xBF'
    for name in IMG_2041.JPG "holiday photo.jpg" notes.txt отчёт.docx; do
      printf '%s\r\n' "$files/$name"
    done
  } >"$list"
  HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
    XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/run" "$program" rename "$list" \
    >>"$work/log-$language" 2>&1 &
  local renamer=$!
  pids+=("$renamer")
  shoot "$out/renamer.png" "$(wait_for_new_window "$renamer" "")"
  kill "$renamer" "$pid"
}

photograph 0 "$docs" "first text" $'Second text\non two lines' \
  "A third text, long enough not to fit on one line of its button"
photograph 1 "$docs/ru" "Первый текст" $'Второй текст\nна двух строках' \
  "Третий текст, достаточно длинный, чтобы не уместиться в одну строку кнопки"
echo "Screenshots written to $docs and $docs/ru"
