#!/usr/bin/env bash
# The in-program ODE run against the generated C program of the same model, compiled with
# gcc -O2, on two problems:
#  - a double pendulum of two particles (Kane's equations solved for the accelerations),
#    t = 0..100, output step 0.1, tolerances 1e-10;
#  - a chain of 5 bodies on spherical joints (bench/multibody_models.h, its coupled equations
#    solved at every step), t = 0..3, output step 0.1, tolerances 1e-8.
# For each problem and each of RUNS paired runs: the processor time of the in-program
# integration (the "ODE completed" line) and that of the whole compiled program, and their
# ratio; the median ratio is reported. Then the peak memory of the whole Kinetra process for
# the run as given and for ten times as many steps (the memory must not grow with the steps).
#
#   bench/ode_run_vs_c.sh [BUILD-FOLDER] [RUNS]    (default: build, 5)
#
# BUILD-FOLDER is a release build with the benchmarks (it writes the chain model).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
runs=${2:-5}
kinetra=$build/kinetra
work=$(mktemp -d "${TMPDIR:-/tmp}/kinetra-ode-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# ---- The models (everything but the run) -------------------------------------------------

cat > pendulum.model <<'EOF'
NewtonianFrame N
Point O(N)
Particle P1, P2
Constant L1, L2, m1, m2, g
Variable q1', q2', u1', u2'
SetGeneralizedSpeed(u1, u2)
q1' = u1
q2' = u2
P1.SetMass(m1)
P2.SetMass(m2)
P1.SetPosition(O, L1*(sin(q1)*Nx> - cos(q1)*Ny>))
P2.SetPosition(P1, L2*(sin(q2)*Nx> - cos(q2)*Ny>))
P1.SetVelocityAcceleration(N, O)
P2.SetVelocityAcceleration(N, P1)
System.AddForceGravity(-g*Ny>)
Zero = GetDynamicsKane()
Solve(Zero, u1', u2')
Input L1 = 1, L2 = 0.5, m1 = 2, m2 = 1, g = 9.81
Input q1 = 1, q2 = -0.5, u1 = 0.3, u2 = 2
Input tStep = 0.1, absError = 1.0E-10, relError = 1.0E-10
Input printIntScreen = 0, printIntFile = 1
EOF
pendulumEnd=100
pendulumRun="ODE()"

KINETRA_WRITE_MODELS=$work "$build/bench/multibody_derivation_bench" \
  --benchmark_filter='SphericalChainKane/5$' --benchmark_min_time=0.01 > /dev/null 2>&1
n=5
{
  grep -v '^Quit' chain_5.txt
  # The kinematical equations of the BodyXYZ angles from the angular velocity of each body
  # relative to the one before it, in its own basis.
  angles=""
  for k in $(seq 1 $((3 * n))); do angles="$angles${angles:+, }q$k'"; done
  echo "Variable $angles"
  for i in $(seq 1 $n); do
    k=$((3 * (i - 1)))
    if [ "$i" = 1 ]; then
      echo "wa$i = u$((k + 1)); wb$i = u$((k + 2)); wc$i = u$((k + 3))"
    else
      p=$((i - 1))
      echo "wa$i = u$((k + 1)) - Dot(w_B${p}_N>, B${i}x>); wb$i = u$((k + 2)) - Dot(w_B${p}_N>, B${i}y>);" \
           "wc$i = u$((k + 3)) - Dot(w_B${p}_N>, B${i}z>)"
    fi
    echo "q$((k + 1))' = (cos(q$((k + 3)))*wa$i - sin(q$((k + 3)))*wb$i)/cos(q$((k + 2)))"
    echo "q$((k + 2))' = sin(q$((k + 3)))*wa$i + cos(q$((k + 3)))*wb$i"
    echo "q$((k + 3))' = wc$i - sin(q$((k + 2)))*q$((k + 1))'"
  done
  echo "Input L = 1, m = 1, g = 9.81, Ixx = 0.1, Iyy = 0.2, Izz = 0.3"
  start=""
  for k in $(seq 1 $((3 * n))); do start="$start${start:+, }q$k = 0.$((k % 7 + 1))"; done
  echo "Input $start"
  echo "Input tStep = 0.1, absError = 1.0E-8, relError = 1.0E-8"
  echo "Input printIntScreen = 0, printIntFile = 1"
} > chain.model
chainEnd=3
speeds=""
for k in $(seq 1 $((3 * n))); do speeds="$speeds${speeds:+, }u$k'"; done
chainRun="ODE(KaneEq, $speeds)"

# name, tFinal, the ODE command without its file name -> name_run.txt, name_code.txt
commandFiles() {
  local name=$1 end=$2 run=$3 scale=${4:-1}
  { cat "$name.model"; echo "Input tFinal = $(awk "BEGIN{print $end * $scale}")"; echo "$run $name"; echo Quit; } \
    > "${name}_run$scale.txt"
  { cat "$name.model"; echo "Input tFinal = $end"; echo "$run ${name}c.c"; echo Quit; } > "${name}_code.txt"
}

# ---- Measurements ------------------------------------------------------------------------

median() { sort -g | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

printf '%-16s %9s %14s %14s %7s %12s %12s\n' "problem" "calls" "in-program s" "compiled C s" "ratio" "peak 1x MB" "peak 10x MB"
for name in pendulum chain; do
  end=${name}End
  run=${name}Run
  commandFiles "$name" "${!end}" "${!run}" 1
  commandFiles "$name" "${!end}" "${!run}" 10
  KINETRA_NO_WAIT=1 "$kinetra" "${name}_code.txt" < /dev/null > /dev/null
  gcc -O2 -o "${name}c" "${name}c.c" -lm
  : > ratios; : > inprogram; : > compiled
  calls=0
  for _ in $(seq 1 "$runs"); do
    line=$(KINETRA_NO_WAIT=1 "$kinetra" "${name}_run1.txt" < /dev/null | grep 'ODE completed')
    calls=$(echo "$line" | awk '{print $3}')
    a=$(echo "$line" | awk '{print $(NF - 1)}')
    # Five runs of the compiled program, for a resolution well below its run time.
    b=$( { TIMEFORMAT='%3U %3S'; time for _ in 1 2 3 4 5; do "./${name}c" > /dev/null; done; } 2>&1 |
         awk '{print ($1 + $2) / 5}')
    if grep -q "Error" "${name}c.1"; then echo "the compiled $name program failed: $(tail -1 "${name}c.1")" >&2; exit 1; fi
    echo "$a" >> inprogram
    echo "$b" >> compiled
    awk "BEGIN{print ($b > 0) ? $a / $b : 0}" >> ratios
  done
  /usr/bin/time -f '%M' -o peak1.out env KINETRA_NO_WAIT=1 "$kinetra" "${name}_run1.txt" < /dev/null > /dev/null
  /usr/bin/time -f '%M' -o peak10.out env KINETRA_NO_WAIT=1 "$kinetra" "${name}_run10.txt" < /dev/null > /dev/null
  peak1=$(cat peak1.out)
  peak10=$(cat peak10.out)
  printf '%-16s %9s %14s %14s %7.1f %12.1f %12.1f\n' "$name" "$calls" "$(median < inprogram)" "$(median < compiled)" \
    "$(median < ratios)" "$(awk "BEGIN{print $peak1 / 1024}")" "$(awk "BEGIN{print $peak10 / 1024}")"
done
echo "(medians of $runs paired runs; processor seconds of the integration in Kinetra and of the whole compiled program)"
