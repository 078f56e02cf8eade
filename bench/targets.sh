# Sourced by the benchmark scripts: each figure against its target. A figure that misses it,
# or that could not be read, is said so on its own line, and the script ends non-zero.
missed=0
# at_most FIGURE VALUE TARGET UNIT, at_least FIGURE VALUE TARGET UNIT
at_most() { against "$1" "$2" '<=' "$3" "$4"; }
at_least() { against "$1" "$2" '>=' "$3" "$4"; }
against() {
  if awk -v v="$2" -v t="$4" -v op="$3" 'BEGIN {
      if (v !~ /^[-+]?[0-9]+([.][0-9]+)?$/) exit 1
      exit !(op == "<=" ? v + 0 <= t + 0 : v + 0 >= t + 0) }'; then
    return 0
  fi
  echo "target missed: $1 $2 $5, target $3 $4 $5"
  missed=1
}
