#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Drives the real program as a user would, on a virtual X server with a real window manager:
# what the offscreen platform of the other tests does not do (window titles as the window
# manager sees them, focus and activation, pop-up windows, painting) happens here.
#
# Usage: run_smoke.sh PROGRAM SAMPLE_FOLDER
#
# Every function named case_* is one case, run in a subshell of its own; a case fails on a
# crash, a hang, a wrong title or a missing window. To add a case, write another case_* function
# with the helpers below: fresh_library, write_cp1251, start_program, expect_title, keys,
# await_window, await_dialog, await_closed, await_popup, close_program, fail. Fails, naming the
# package, when an X tool is missing (scripts/install-deps.sh installs them).
set -euo pipefail

readonly MainTitle="ТИВЕРАН в. 1.0 - Beta"
readonly StepTimeout=60   # seconds any one window or exit may take on a loaded machine

if [[ -z ${SMOKE_INSIDE_X:-} ]]; then
  if [[ $# -ne 2 ]]; then
    echo "usage: $0 PROGRAM SAMPLE_FOLDER" >&2
    exit 2
  fi
  for tool in xvfb-run:xvfb xdotool:xdotool xprop:x11-utils xwininfo:x11-utils openbox:openbox; do
    if ! command -v "${tool%%:*}" >/dev/null; then
      echo "smoke: ${tool%%:*} is not installed: scripts/install-deps.sh installs ${tool#*:}" >&2
      exit 1
    fi
  done
  exec env SMOKE_INSIDE_X=1 xvfb-run -a -s "-screen 0 1024x768x24" \
    "$0" "$(realpath "$1")" "$(realpath "$2")"
fi

program=$1
sample=$2
work=$(mktemp -d)
wm_pid=
program_pid=
trap '[[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null; rm -rf "$work"' EXIT

# The program draws with X, never offscreen, and keeps its runtime files in the work folder;
# xprop prints titles as they are only in a UTF-8 locale.
unset QT_QPA_PLATFORM
export LC_ALL=C.UTF-8 XDG_RUNTIME_DIR=$work/runtime HOME=$work/home
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A copy of the sample folder; prints its path.
fresh_library() {
  local library
  library=$(mktemp -d "$work/library.XXXX")
  cp -r "$sample"/. "$library"
  echo "$library"
}

# Writes TEXT (UTF-8 here) into FILE in CP1251 with CR LF line ends, as the program's files are.
write_cp1251() {
  local file=$1 text=$2
  printf '%s\r\n' "$text" | iconv -f UTF-8 -t CP1251 >"$file"
}

# Starts the program in LIBRARY as its program folder and waits for its main window; sets
# program_pid and main_window.
start_program() {
  local library=$1
  (cd "$library" && exec "$program") >"$work/program.log" 2>&1 &
  program_pid=$!
  main_window=$(await_window "$MainTitle") || fail "no main window within ${StepTimeout}s"
  await_active "$main_window" || fail "the main window never became active"
}

# Waits until the window has the keyboard focus, so that keys typed next reach it.
await_active() {
  local window=$1 tries=0
  while ((tries++ < StepTimeout * 10)); do
    [[ $(xdotool getactivewindow 2>/dev/null) == "$window" ]] && return 0
    sleep 0.1
  done
  return 1
}

# The id of the program's visible window with exactly this title, once it is there.
await_window() {
  local title=$1 id tries=0
  while ((tries++ < StepTimeout * 10)); do
    expect_running
    for id in $(shown_windows); do
      if [[ $(xdotool getwindowname "$id" 2>/dev/null) == "$title" ]]; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.1
  done
  return 1
}

# The id of the program's dialog (a message box, the settings) with exactly this title. Qt's
# own hidden helper windows may carry the application's name as their title too.
await_dialog() {
  local title=$1 id tries=0
  while ((tries++ < StepTimeout * 10)); do
    expect_running
    for id in $(shown_windows); do
      if [[ $(xdotool getwindowname "$id" 2>/dev/null) == "$title" ]] &&
        [[ $(xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null) == *_NET_WM_WINDOW_TYPE_DIALOG* ]]; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.1
  done
  return 1
}

# The title exactly as the window manager reads it, in both properties it may use.
expect_title() {
  local window=$1 title=$2 seen
  seen=$(xdotool getwindowname "$window")
  [[ $seen == "$title" ]] || fail "title \"$seen\", expected \"$title\""
  seen=$(xprop -id "$window" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
  [[ $seen == "$title" ]] || fail "_NET_WM_NAME \"$seen\", expected \"$title\""
}

# Types the keys (xdotool names) into whatever has the focus, then lets the program react.
keys() {
  expect_running
  xdotool key --delay 60 "$@"
  sleep 0.4
  expect_running
}

expect_running() {
  kill -0 "$program_pid" 2>/dev/null || fail "the program ended by itself (crashed?)"
}

# The ids of the program's windows on screen, child windows included.
shown_windows() {
  xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null || true
}

# Whether one of the program's pop-ups (a drop-down's list, a menu) is open: a window that the
# window manager does not manage.
popup_open() {
  local id
  for id in $(shown_windows); do
    [[ $(xwininfo -id "$id" 2>/dev/null) == *'Override Redirect State: yes'* ]] && return 0
  done
  return 1
}

# Waits until a pop-up is open (await_popup) or none is (await_popup closed).
await_popup() {
  local want=${1:-open} tries=0
  while ((tries++ < StepTimeout * 10)); do
    if popup_open; then
      [[ $want == open ]] && return 0
    else
      [[ $want == closed ]] && return 0
    fi
    sleep 0.1
  done
  return 1
}

# Waits until no window of the program with exactly this title is on screen.
await_closed() {
  local title=$1 id tries=0 open
  while ((tries++ < StepTimeout * 10)); do
    open=0
    for id in $(shown_windows); do
      [[ $(xdotool getwindowname "$id" 2>/dev/null) == "$title" ]] && open=1
    done
    ((open == 0)) && return 0
    sleep 0.1
  done
  return 1
}

# Closes the main window as the window manager's close key does and expects a clean exit.
close_program() {
  expect_running
  xdotool windowactivate --sync "$main_window" key alt+F4
  await_exit
}

# Waits for the program to end and expects a clean exit.
await_exit() {
  local waited=0
  while kill -0 "$program_pid" 2>/dev/null; do
    ((waited++ < StepTimeout * 10)) || fail "the program did not end within ${StepTimeout}s"
    sleep 0.1
  done
  local status=0
  wait "$program_pid" || status=$?
  program_pid=
  ((status == 0)) || fail "the program ended with status $status"
}

stop_program() {
  if [[ -n $program_pid ]] && kill -0 "$program_pid" 2>/dev/null; then
    kill -9 "$program_pid" 2>/dev/null || true
  fi
  program_pid=
}

# Opens the settings dialog through the "Сервис" menu; prints its window id.
open_settings() {
  keys alt+Cyrillic_ie  # "Сервис"
  await_popup || fail "the menu did not open"
  keys Return  # "Настройки"
  await_window "Настройки" || fail "no settings dialog"
}

# --- Cases ------------------------------------------------------------------------------------

# Start on the journal's chapter, open the verse list's drop-down the first time in the run (the
# first pop-up of a run used to close the verse panel instead), pick a verse, close.
case_chapter_and_verse_list() {
  local library
  library=$(fresh_library)
  write_cp1251 "$library/Journal.rec" "Бытие > 1=Библия (пример)>Бытие>1"
  start_program "$library"
  expect_title "$main_window" "$MainTitle"

  # The focus starts in the word box; Tab goes through the book tabs, the text, the contents,
  # the book and chapter lists to the verse button.
  keys Tab Tab Tab Tab Tab Tab space
  keys F4
  await_popup || fail "the verse list did not open at the first try"
  keys Down Return
  await_popup closed || fail "the verse list stayed open after a verse was chosen"
  close_program
}

# The settings dialog and the About box carry their own captions, nothing appended.
case_dialog_titles() {
  local library window
  library=$(fresh_library)
  start_program "$library"

  window=$(open_settings)
  expect_title "$window" "Настройки"
  keys Escape
  await_closed "Настройки" || fail "the settings dialog stayed open"

  keys alt+Cyrillic_ie  # "Сервис"
  await_popup || fail "the menu did not open"
  keys Right  # "?"
  keys Up Return  # its last item, "О программе"
  window=$(await_window "Information") || fail "no About box"
  expect_title "$window" "Information"
  keys Return
  await_closed "Information" || fail "the About box stayed open"
  close_program
}

# Stored placements that once crashed Qt's painting: each is brought onto the screen.
case_placement_out_of_range() {
  local library values geometry
  for values in "2147483647 2147483647 100 100" "600 400 -2147483648 -2147483648" \
    "600 400 2147483647 2147483647"; do
    library=$(fresh_library)
    read -r width height top left <<<"$values"
    sed -i -e "s/^Width=.*/Width=$width/" -e "s/^Height=.*/Height=$height/" \
      -e "s/^Top=.*/Top=$top/" -e "s/^Left=.*/Left=$left/" "$library/Tiveran.ini"
    start_program "$library"
    geometry=$(xwininfo -id "$main_window")
    local x y w h
    x=$(awk '/Absolute upper-left X/ { print $4 }' <<<"$geometry")
    y=$(awk '/Absolute upper-left Y/ { print $4 }' <<<"$geometry")
    w=$(awk '/Width:/ { print $2 }' <<<"$geometry")
    h=$(awk '/Height:/ { print $2 }' <<<"$geometry")
    ((x < 1024 && y < 768 && x + w > 0 && y + h > 0 && w <= 1024 && h <= 768)) ||
      fail "window at ${x},${y} ${w}x${h} for $values, off the 1024x768 screen"
    close_program
  done
}

# A material text that is a FIFO would block the program for ever in open(): it must be taken
# for a file that cannot be opened, and the program must go on.
case_fifo_in_place_of_a_text() {
  local library box tries=0
  library=$(fresh_library)
  write_cp1251 "$library/Journal.rec" "Бытие > 1=Библия (пример)>Бытие>1"
  rm "$library/Books/bible/01.txt"
  mkfifo "$library/Books/bible/01.txt"
  # The error box comes while the start-up opens the journal's place, before the main window.
  (cd "$library" && exec "$program") >"$work/program.log" 2>&1 &
  program_pid=$!
  box=$(await_dialog "ТИВЕРАН в. 1.0") || fail "no error box for the FIFO"
  xdotool windowactivate --sync "$box" key Return
  while [[ $(xwininfo -id "$box" 2>/dev/null) == *IsViewable* ]]; do
    ((tries++ < StepTimeout * 10)) || fail "the error box stayed open"
    sleep 0.1
  done
  main_window=$(await_window "$MainTitle") || fail "no main window after the error box"
  close_program
}

# A part of 900,000 letters without a space once took minutes to lay out.
case_long_part_without_spaces() {
  local library
  library=$(fresh_library)
  write_cp1251 "$library/Journal.rec" "Бытие > 1=Библия (пример)>Бытие>1"
  {
    printf '<1>\r\n'
    head -c 900000 /dev/zero | tr '\0' 'a'
    printf '\r\n<2>\r\n2\r\n<3>\r\n3\r\n'
  } >"$library/Books/bible/01.txt"
  start_program "$library"
  keys ctrl+End
  close_program
}

# The four stored values of the main window, as "Top Left Width Height".
stored_placement() {
  local file=$1/Tiveran.ini key values=
  for key in Top Left Width Height; do
    values+="$(tr -d '\r' <"$file" | sed -n "s/^$key=//p" | head -n 1) "
  done
  echo "${values% }"
}

# Sets the four stored values of the main window ("Top Left Width Height").
store_placement() {
  local file=$1/Tiveran.ini top left width height
  read -r top left width height <<<"$2"
  sed -i -e "s/^Top=.*\r\?$/Top=$top\r/" -e "s/^Left=.*\r\?$/Left=$left\r/" \
    -e "s/^Width=.*\r\?$/Width=$width\r/" -e "s/^Height=.*\r\?$/Height=$height\r/" "$file"
}

# Without a window manager nothing activates a window or closes it on alt+F4: the window is given
# the focus directly and left through its "Файл" menu.
start_program_unmanaged() {
  local library=$1
  (cd "$library" && exec "$program") >"$work/program.log" 2>&1 &
  program_pid=$!
  main_window=$(await_window "$MainTitle") || fail "no main window within ${StepTimeout}s"
}

close_program_by_menu() {
  expect_running
  xdotool windowfocus --sync "$main_window"
  keys alt+Cyrillic_ef  # "Файл"
  await_popup || fail "the file menu did not open"
  xdotool key --delay 60 Up Return  # its last item, "Выход"; the program ends at once
  await_exit
}

# Starting and closing twice with no change leaves the stored outer rectangle ("Top Left Width
# Height") exactly as it was, and the window's frame is where those values put it. MODE is
# "managed" under the window manager, "unmanaged" without one.
expect_placement_kept() {
  local placement=$1 mode=$2 library cycle seen x y w h
  library=$(fresh_library)
  store_placement "$library" "$placement"
  for cycle in 1 2; do
    if [[ $mode == managed ]]; then start_program "$library"; else start_program_unmanaged "$library"; fi
    read -r x y w h < <(frame_of "$main_window")
    [[ "$y $x $w $h" == "$placement" ]] || fail "cycle $cycle: frame at top $y, left $x, $w x $h, stored $placement"
    if [[ $mode == managed ]]; then close_program; else close_program_by_menu; fi
    seen=$(stored_placement "$library")
    [[ $seen == "$placement" ]] || fail "cycle $cycle: stored $seen, was $placement"
  done
}

# The outer rectangle of a top-level window as "left top width height": that of the window
# manager's frame around it, or the window's own when nothing frames it.
frame_of() {
  local frame=$1 line
  while line=$(xwininfo -tree -id "$frame" | grep 'Parent window id:') && [[ $line != *"(the root window)"* ]]; do
    frame=$(awk '{ print $4 }' <<<"$line")
  done
  xwininfo -id "$frame" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }'
}

case_placement_kept_under_window_manager() {
  expect_placement_kept "40 40 900 700" managed
  expect_placement_kept "100 200 700 500" managed
  # The minimum size is an outer one too.
  expect_placement_kept "183 220 584 402" managed
}

# Without a window manager there is no frame: the stored rectangle is the window's own.
case_placement_kept_without_window_manager() {
  local display
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  unmanaged_server=$!
  trap 'stop_program; kill "$unmanaged_server" 2>/dev/null' EXIT
  for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.1
  done
  display=$(<"$work/display")
  [[ -n $display ]] || fail "no second X server"
  export DISPLAY=:$display
  expect_placement_kept "40 40 900 700" unmanaged
  expect_placement_kept "100 200 700 500" unmanaged
}

# The settings dialog's design size is its outer one, frame included.
case_settings_dialog_outer_size() {
  local library window x y w h
  library=$(fresh_library)
  start_program "$library"
  window=$(open_settings)
  sleep 0.5
  read -r x y w h < <(frame_of "$window")
  [[ "$w $h" == "267 310" ]] || fail "the settings dialog is $w x $h with its frame, not 267 x 310"
  keys Escape
  await_closed "Настройки" || fail "the settings dialog stayed open"
  close_program
}

# A screen reader's walk over the real accessibility bus, in a D-Bus session of its own that
# starts the bus and its registry on demand: the chapter, the article, the commentary, the status
# bar's counts, the save dialog (screen_reader.py beside this script says what it reads).
case_screen_reader() {
  local library reader
  reader=$(dirname "$(realpath "${BASH_SOURCE[0]}")")/screen_reader.py
  command -v dbus-run-session >/dev/null || fail "dbus-run-session is not installed: scripts/install-deps.sh installs dbus"
  library=$(fresh_library)
  write_cp1251 "$library/Journal.rec" "Бытие > 1=Библия (пример)>Бытие>1"
  dbus-run-session -- /usr/bin/python3 -W ignore::DeprecationWarning "$reader" "$program" "$library" \
    >"$work/program.log" 2>&1 || fail "a screen reader could not read the window (see below)"
}

# --- Running ----------------------------------------------------------------------------------

openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 50); do
  [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *'window id'* ]] && break
  sleep 0.1
done

# Each case in a subshell of its own, outside any condition so that set -e holds inside it.
failed=0
for case_name in $(declare -F | awk '$3 ~ /^case_/ { print $3 }'); do
  set +e
  (
    set -e
    trap stop_program EXIT
    "$case_name"
  )
  status=$?
  set -e
  if ((status == 0)); then
    echo "PASS $case_name"
  else
    echo "FAIL $case_name"
    sed 's/^/  program: /' "$work/program.log" >&2 || true
    failed=1
  fi
done
exit "$failed"
