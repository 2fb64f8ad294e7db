# Sourced by the scripts. `stage NAME COMMAND...`, or `stage_begin NAME` ...
# `stage_end`, times a step: when DEPORA_STAGE_TIMES names a file (.ci/run
# sets it), a line goes there with NAME, the wall time and the CPU time (user,
# system) of every process that the step ran and waited for, indented by how
# deep the step is nested; a step's line follows those of the steps inside it.
# A failing step ends the script as before, and then writes no line.
STAGE_NAMES=()
STAGE_STARTS=()

stage_now() {
  # Wall seconds, and the CPU ticks of the shell's waited-for children:
  # fields 16 and 17 of /proc/PID/stat, counted after the name.
  local line rest f
  read -r line </proc/$$/stat
  rest=${line##*) }
  read -r -a f <<<"$rest"
  echo "$(date +%s.%N) ${f[13]} ${f[14]}"
}

stage_begin() {
  [ -n "${DEPORA_STAGE_TIMES:-}" ] || return 0
  STAGE_NAMES+=("$1")
  STAGE_STARTS+=("$(stage_now)")
  export DEPORA_STAGE_DEPTH=$((${DEPORA_STAGE_DEPTH:-0} + 1))
}

stage_end() {
  [ -n "${DEPORA_STAGE_TIMES:-}" ] || return 0
  local i=$((${#STAGE_NAMES[@]} - 1)) end
  end=$(stage_now)
  export DEPORA_STAGE_DEPTH=$((DEPORA_STAGE_DEPTH - 1))
  awk -v name="${STAGE_NAMES[i]}" -v depth="$DEPORA_STAGE_DEPTH" -v a="${STAGE_STARTS[i]}" -v b="$end" \
      -v hz="$(getconf CLK_TCK)" 'BEGIN {
    split(a, s, " "); split(b, e, " ");
    for (i = 0; i < depth; i++) name = "  " name;
    printf "%-26s %8.1f %8.1f %8.1f\n", name, e[1] - s[1], (e[2] - s[2]) / hz, (e[3] - s[3]) / hz
  }' >>"$DEPORA_STAGE_TIMES"
  unset "STAGE_NAMES[i]" "STAGE_STARTS[i]"
}

stage() {
  stage_begin "$1"
  shift
  "$@"
  stage_end
}
