# Helpers of the end-to-end tests: each test runs the built waitline in a detached tmux session of
# exactly 80 x 25 on a socket of its own, types keys, waits for texts, compares whole rows of the
# pane (text, and attributes through capture-pane -e), and reads the exit status.
# Source it from a test script after setting E2E_BIN to the binary: E2E_BIN=$1; . lib.bash
# (named .bash so that the build does not take it for a test script of its own)

set -u
export LC_ALL=C.UTF-8  # the pane's glyphs, and bash counting characters rather than bytes

E2E_TIMEOUT=${E2E_TIMEOUT:-120}  # seconds a wait may take before the test fails: only a hang takes so long
# Each session starts on a socket of its own: a server told to end may still hold its socket
# for a moment, and a new session there would meet the server going.
E2E_SOCKETS=()
e2e_new_socket() {
  E2E_SOCKET="waitline-e2e-$$-${#E2E_SOCKETS[@]}-$RANDOM"
  E2E_SOCKETS+=("$E2E_SOCKET")
}
e2e_new_socket
E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/waitline-e2e.XXXXXX")
E2E_TARGET="main"
E2E_STATUS_FILE="$E2E_DIR/status"

e2e_cleanup() {
  local socket
  for socket in "${E2E_SOCKETS[@]}"; do tmux -L "$socket" kill-server 2>/dev/null; done
  rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT

e2e_tmux() { tmux -L "$E2E_SOCKET" "$@"; }

e2e_screen() { e2e_tmux capture-pane -p -t "$E2E_TARGET" 2>/dev/null; }

e2e_fail() {
  echo "FAIL: $*" >&2
  echo "---- the pane (80 x 25) ----" >&2
  e2e_screen | cat -n >&2
  echo "----------------------------" >&2
  exit 1
}

# Starts a shell in the pane that marks the normal screen, runs the binary (with the arguments
# given) in the temporary directory, writes its exit status to a file and marks the end: after
# the program the pane must show the normal screen again with both marks.
e2e_start() {
  [ -x "$E2E_BIN" ] || { echo "FAIL: no binary at '$E2E_BIN'" >&2; exit 1; }
  printf 'set -g status off\nset -g default-terminal tmux-256color\n' >"$E2E_DIR/tmux.conf"
  local arguments=""
  [ $# -eq 0 ] || arguments=$(printf " '%s'" "$@")
  e2e_new_socket
  cat >"$E2E_DIR/run.sh" <<EOF
cd '$E2E_DIR' || exit 1
stty -g >stty.before
echo 'normal screen before waitline'
'$E2E_BIN'$arguments
echo \$? >status.tmp
stty -g >stty.after
mv status.tmp '$E2E_STATUS_FILE'
echo 'normal screen after waitline'
exec sleep 600
EOF
  e2e_tmux -f "$E2E_DIR/tmux.conf" new-session -d -s "$E2E_TARGET" -x 80 -y 25 \
    "env LC_ALL=C.UTF-8 sh '$E2E_DIR/run.sh'" ||
    { echo "FAIL: tmux could not start a session" >&2; exit 1; }
}

# Starts an interactive bash with job control in the pane, in the temporary directory, for the
# tests that type command lines (suspend and resume need a shell that has jobs).
e2e_start_shell() {
  e2e_new_socket
  printf 'set -g status off\nset -g default-terminal tmux-256color\n' >"$E2E_DIR/tmux.conf"
  e2e_tmux -f "$E2E_DIR/tmux.conf" new-session -d -s "$E2E_TARGET" -x 80 -y 25 -c "$E2E_DIR" \
    "env LC_ALL=C.UTF-8 PS1='$ ' bash --norc --noprofile -i" ||
    { echo "FAIL: tmux could not start a session" >&2; exit 1; }
  e2e_wait_for '$'
}

# The process id of the program run by e2e_start (the child of the pane's shell).
e2e_program_pid() {
  local shell_pid stat pid ppid
  shell_pid=$(e2e_tmux display-message -p -t "$E2E_TARGET" '#{pane_pid}')
  for stat in /proc/[0-9]*/stat; do
    { read -r pid _ _ ppid _ <"$stat"; } 2>/dev/null || continue  # a process may end meanwhile
    [ "$ppid" = "$shell_pid" ] && { echo "$pid"; return; }
  done
  e2e_fail "the program's process was not found"
}

# Sends tmux key names (Down, Enter, C-c, F12 ...) or literal text with -l.
e2e_keys() { e2e_tmux send-keys -t "$E2E_TARGET" "$@"; }

# Waits until the pane shows the text (a fixed string) anywhere.
e2e_wait_for() {
  local text=$1 timeout=${2:-$E2E_TIMEOUT} deadline
  deadline=$((SECONDS + timeout))
  while ! e2e_screen | grep -qF -- "$text"; do
    [ $SECONDS -lt $deadline ] || e2e_fail "the text '$text' did not appear within ${timeout}s"
    sleep 0.05
  done
}

# Waits until a tmux format (#{alternate_on}, #{cursor_flag} ...) has the value.
e2e_wait_format() {
  local format=$1 want=$2 timeout=${3:-$E2E_TIMEOUT} deadline
  deadline=$((SECONDS + timeout))
  while [ "$(e2e_tmux display-message -p -t "$E2E_TARGET" "$format")" != "$want" ]; do
    [ $SECONDS -lt $deadline ] || e2e_fail "$format is not $want within ${timeout}s"
    sleep 0.05
  done
}

# Waits for the program to end and checks its exit status (a number, or choices as "139|1") and
# that the terminal is restored: alternate screen left, the normal screen back with the marks
# (the first may have scrolled into the history), the terminal modes as before.
e2e_expect_exit() {
  local want=$1 deadline got
  deadline=$((SECONDS + E2E_TIMEOUT))
  while [ ! -f "$E2E_STATUS_FILE" ]; do
    [ $SECONDS -lt $deadline ] || e2e_fail "the program did not end within ${E2E_TIMEOUT}s"
    sleep 0.05
  done
  got=$(cat "$E2E_STATUS_FILE")
  [[ $got =~ ^($want)$ ]] || e2e_fail "exit status $got, expected $want"
  e2e_wait_for "normal screen after waitline"
  e2e_wait_format '#{alternate_on}' 0
  e2e_tmux capture-pane -p -S - -t "$E2E_TARGET" | grep -qF "normal screen before waitline" ||
    e2e_fail "the normal screen was not restored"
  cmp -s "$E2E_DIR/stty.before" "$E2E_DIR/stty.after" ||
    e2e_fail "terminal modes not restored: $(cat "$E2E_DIR/stty.before") became $(cat "$E2E_DIR/stty.after")"
}

# Rows first..last of the pane as text, trailing blanks dropped.
e2e_rows() { e2e_screen | sed -n "$1,$2p" | sed 's/ *$//'; }

# Checks rows first..last against the expected block (trailing blanks ignored); on a difference
# shows both.
e2e_expect_rows() {
  local first=$1 expected=$2 last got
  last=$((first + $(printf '%s\n' "$expected" | wc -l) - 1))
  got=$(e2e_rows "$first" "$last")
  expected=$(printf '%s\n' "$expected" | sed 's/ *$//')
  [ "$got" = "$expected" ] ||
    e2e_fail "rows $first to $last differ (< expected, > shown):"$'\n'"$(diff <(printf '%s\n' "$expected") <(printf '%s\n' "$got") | sed 's/^/    /')"
}

# The attributes of one row, one character per column as the unit tests show them: '.' normal,
# 'r' reverse, 'b' blink, 'x' both. Read from capture-pane -e, whose SGR codes it interprets.
e2e_row_attrs() {
  local line reverse=0 blink=0 out="" i=0 ch params code
  line=$(e2e_tmux capture-pane -p -e -t "$E2E_TARGET" | sed -n "$1p")
  while [ $i -lt ${#line} ]; do
    ch=${line:i:1}
    if [ "$ch" = $'\e' ] && [ "${line:i+1:1}" = "[" ]; then
      params=${line:i+2}
      params=${params%%m*}
      i=$((i + 3 + ${#params}))
      [ -n "$params" ] || params=0
      local -a codes
      IFS=';' read -ra codes <<<"$params"
      local k=0
      while [ $k -lt ${#codes[@]} ]; do
        code=${codes[k]}
        case $code in
          0 | "") reverse=0 blink=0 ;;
          7) reverse=1 ;;
          27) reverse=0 ;;
          5) blink=1 ;;
          25) blink=0 ;;
          38 | 48) [ "${codes[k+1]:-}" = 5 ] && k=$((k + 2)) || k=$((k + 4)) ;;
        esac
        k=$((k + 1))
      done
      continue
    fi
    case $reverse$blink in
      00) out+="." ;; 10) out+="r" ;; 01) out+="b" ;; 11) out+="x" ;;
    esac
    i=$((i + 1))
  done
  while [ ${#out} -lt 80 ]; do out+="."; done
  printf '%s\n' "$out"
}

# Waits until the attributes of one row are the expected 80 characters.
e2e_wait_attrs() {
  local row=$1 want=$2 got deadline
  deadline=$((SECONDS + E2E_TIMEOUT))
  while got=$(e2e_row_attrs "$row") && [ "$got" != "$want" ]; do
    [ $SECONDS -lt $deadline ] || e2e_fail "attributes of row $row:
    expected $want
    got      $got"
    sleep 0.05
  done
}

# From the title screen: chooses the model, sets the animation speed to 0 and runs BEGIN
# SIMULATION until the bar of full blocks fills row 24 (the key that ends the run is not sent).
e2e_run_at_speed0() {
  local model=$1
  e2e_wait_for "Highlight actions using the arrow keys"
  e2e_keys Enter
  e2e_wait_for "* Enter the # of the service model :"
  e2e_keys -l "$model"
  e2e_wait_for "    = $model"
  e2e_keys Down Down Down Down Down Enter
  e2e_wait_for "* type animation speed :"
  e2e_keys -l 0
  e2e_keys Enter
  e2e_wait_for "    = 0"
  e2e_keys Down Enter
  e2e_wait_for "$(printf '█%.0s' {1..80})"
}

# Types the keys of an in-memory console script ("{Enter}", "{Down}", "{Ctrl-P}", "s" ...), each
# as tmux names it.
e2e_script_keys() {
  local script=$1 i=0 name
  while [ $i -lt ${#script} ]; do
    if [ "${script:i:1}" = "{" ]; then
      name=${script:i+1}
      name=${name%%\}*}
      i=$((i + ${#name} + 2))
      case $name in
        Enter | Up | Down | Left | Right | Home | End | Tab | Space | F[0-9] | F1[0-2]) e2e_keys "$name" ;;
        Esc) e2e_keys Escape ;;
        PgUp) e2e_keys PPage ;;
        PgDn) e2e_keys NPage ;;
        Bksp) e2e_keys BSpace ;;
        Ins) e2e_keys IC ;;
        Del) e2e_keys DC ;;
        Ctrl-?) e2e_keys "C-$(printf '%s' "${name:5}" | tr 'A-Z' 'a-z')" ;;
        Alt-?) e2e_keys "M-${name:4}" ;;
        *) e2e_fail "no tmux name for the key {$name}" ;;
      esac
    else
      e2e_keys -l "${script:i:1}"
      i=$((i + 1))
    fi
  done
}

# Waits until the 25 rows of the pane are the expected ones (trailing blanks ignored); on a
# timeout shows the difference.
e2e_wait_screen() {
  local expected=$1 what=$2 got deadline
  expected=$(printf '%s\n' "$expected" | sed 's/ *$//')
  deadline=$((SECONDS + E2E_TIMEOUT))
  while got=$(e2e_rows 1 25) && [ "$got" != "$expected" ]; do
    [ $SECONDS -lt $deadline ] ||
      e2e_fail "the screen $what differs (< expected, > shown):"$'\n'"$(diff <(printf '%s\n' "$expected") <(printf '%s\n' "$got") | sed 's/^/    /')"
    sleep 0.05
  done
}

# The folder of the screens these tests share with the unit tests and the browser test.
E2E_SCREENS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/screens

# Prints rows first..last of a file of screens (tests/e2e/screens/, read by the unit tests too):
# its lines that begin with "|" (the "|" left out), or in a table of steps the rows of the step
# marked with the name given.
e2e_shared_rows() {
  local file=$1 first=$2 last=$3 mark=${4:-}
  [ -f "$file" ] || e2e_fail "no file of screens at $file"
  awk -v first="$first" -v last="$last" -v mark="$mark" '
    /^step / { n = 0 }
    /^\|/ { rows[++n] = substr($0, 2) }
    mark != "" && $0 == "mark " mark { found = 1; exit }
    END {
      if (mark != "" && !found) exit 1
      for (i = first; i <= last; i++) print rows[i]
    }' "$file" || e2e_fail "no mark '$mark' in $file"
}

# Plays a table of screens (tests/e2e/screens/*.txt, shared with the browser test): types each
# step's keys, waits for its 25 rows and checks its attribute rows and cursor, up to the step
# marked with the name given (all steps without one).
e2e_play_screens() {
  local table=$1 stop=${2:-} line keys="" rows="" cursor="" step_count=0
  local -a checks=()
  [ -f "$table" ] || e2e_fail "no table of screens at $table"
  e2e_finish_step() {
    [ $step_count -gt 0 ] || return 0
    e2e_wait_screen "${rows%$'\n'}" "after step $step_count ($keys) of $(basename "$table")"
    local check
    for check in "${checks[@]}"; do e2e_wait_attrs "${check%% *}" "${check#* }"; done
    case $cursor in
      "") ;;
      hidden) e2e_wait_format '#{cursor_flag}' 0 ;;
      *) e2e_wait_format '#{cursor_flag} #{cursor_y} #{cursor_x}' \
        "1 $((${cursor%% *} - 1)) $((${cursor#* } - 1))" ;;
    esac
  }
  while IFS= read -r line || [ -n "$line" ]; do
    case $line in
      "step "*)
        e2e_finish_step
        keys=${line#step }
        rows="" cursor="" checks=() step_count=$((step_count + 1))
        [ "$keys" = "(start)" ] || e2e_script_keys "$keys"
        ;;
      "|"*) rows+="${line#|}"$'\n' ;;
      "attrs "*) checks+=("${line#attrs }") ;;
      "cursor "*) cursor=${line#cursor } ;;
      "mark "*)
        if [ "${line#mark }" = "$stop" ]; then
          e2e_finish_step
          return 0
        fi
        ;;
    esac
  done <"$table"
  [ -z "$stop" ] || e2e_fail "no mark '$stop' in $table"
  e2e_finish_step
}
