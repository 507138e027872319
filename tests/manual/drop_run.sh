#!/usr/bin/env bash
# Tries the shell integration as a user would, on a virtual display with
# private XDG folders: the program registers the template type at start,
# xdg-mime names it as the opener, one template and then three files are
# dragged from another window (build/bin/drag_source) onto the board, a line
# of the file list is chosen, and xdg-open opens a template whose path has
# blanks. Screenshots go to the work folder. Usage: drop_run.sh [DISPLAY_NUMBER]
set -euo pipefail

num=${1:-14}
here=$(cd "$(dirname "$0")/../.." && pwd)
bin=$here/build/bin
work=$(mktemp -d /tmp/tavrimo-drop-XXXXXX)
# Only these reach the programs, so xdg-utils see no desktop and use the plain XDG files.
plain=(env -i "PATH=$PATH" "HOME=$HOME" "DISPLAY=:$num" "XDG_DATA_HOME=$work/data"
       "XDG_CONFIG_HOME=$work/config" LANG=C.UTF-8)
export DISPLAY=:$num
folder="$work/Мои шаблоны/Кроссворды/Лето"
mkdir -p "$folder"
cp "$bin/Templates/Small.shab" "$bin/Templates/Medium1.shab" "$folder/"
cp "$bin/Templates/Medium2.shab" "$folder/Big One.shab"
echo notes >"$folder/notes.txt"

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -noreset >"$work/xvfb.log" 2>&1 & pids+=($!)
sleep 1
openbox >"$work/openbox.log" 2>&1 & pids+=($!)
sleep 1

shot() { import -window root "$work/$1.png"; echo "screenshot: $work/$1.png"; }
# A drag with the mouse held down, in small steps, from (x1,y1) to (x2,y2).
drag() {
  xdotool mousemove "$1" "$2"; sleep 0.3; xdotool mousedown 1; sleep 0.2
  for i in $(seq 1 20); do
    xdotool mousemove $(($1 + ($3 - $1) * i / 20)) $(($2 + ($4 - $2) * i / 20)); sleep 0.05
  done
  sleep 0.5; xdotool mouseup 1; sleep 2
}
source_window() { "${plain[@]}" "$bin/drag_source" "$@" >>"$work/drag.log" 2>&1 & pids+=($!); sleep 2; }

"${plain[@]}" "$bin/tavrimo" >"$work/tavrimo.log" 2>&1 & app=$!; pids+=($app)
sleep 3
echo "default opener: $("${plain[@]}" xdg-mime query default application/x-tavrimo-template)"
echo "type of a template: $("${plain[@]}" xdg-mime query filetype "$folder/Small.shab")"
shot 1-start

source_window "$folder/Big One.shab"                            # the window sits at (900, 100)
drag 1000 200 500 500
shot 2-one-template
kill "${pids[-1]}"

source_window "$folder/notes.txt" "$folder/Medium1.shab" "$folder/Small.shab"
drag 1000 200 500 500
shot 3-file-list
xdotool key Down Return                                          # the second line, confirmed
sleep 2
shot 4-chosen
kill "${pids[-1]}"
echo "drag source saw: $(tr '\n' ' ' <"$work/drag.log" | grep -o 'drop action: [a-z]*' | tr '\n' ' ')"

kill "$app"
"${plain[@]}" xdg-open "$folder/Big One.shab" &
sleep 4
opened=$(pgrep -f -x "$bin/tavrimo $folder/Big One.shab" || true)
echo "started by xdg-open with the path as one argument: ${opened:-nothing}"
shot 5-xdg-open
[ -z "$opened" ] || kill $opened
