#!/usr/bin/env bash
# Start-up time and memory of the editor next to an empty Qt main window, under Xvfb, warm.
# Times: from exec to the first expose of the window (mapped), and to the end of the first paint
# that follows (its content on screen); memory: the resident set then.
# Usage: bench/demarrage.sh [build dir] [runs]   (needs xvfb-run)
set -euo pipefail
build=${1:-build}
runs=${2:-15}
here=$(cd "$(dirname "$0")/.." && pwd)
[ -x "$build/plectorium" ] && [ -x "$build/bench/plectorium_fenetre_vide" ] || {
    echo "build $build/plectorium and $build/bench/plectorium_fenetre_vide first" >&2; exit 1; }
# A first start would ask for the language: give the settings one.
[ -f "$build/Plec300.ini" ] || printf '[Config]\r\nPatcheLangue=English\r\n' > "$build/Plec300.ini"
cfg=$(mktemp -d)
trap 'rm -rf "$cfg"' EXIT
cat > "$cfg/run.sh" <<INNER
#!/usr/bin/env bash
set -euo pipefail
export PLECTORIUM_MESURE_DEMARRAGE=1 XDG_CONFIG_HOME="$cfg" XDG_CACHE_HOME="$cfg/cache"
mesure() { # prints "us-mapped us-painted kib" for one run of "\$@"
    local t0 expose peint kib
    t0=\$(date +%s%N)
    read -r expose peint kib < <("\$@" 2>/dev/null | tail -n 1)
    echo "\$(( (expose - t0) / 1000 )) \$(( (peint - t0) / 1000 )) \$kib"
}
progs=("$build/bench/plectorium_fenetre_vide" "$build/plectorium")
for prog in "\${progs[@]}"; do
    mesure "\$prog" >/dev/null; mesure "\$prog" >/dev/null # warm the caches
done
# Turn about, so a change in the machine's load weighs on both alike.
for i in \$(seq $runs); do
    for prog in "\${progs[@]}"; do echo "\$(basename \$prog) \$(mesure "\$prog")"; done
done
INNER
chmod +x "$cfg/run.sh"
cd "$here"
# A desktop always has a session bus. Without one, the first widget whose state changes makes the
# toolkit's accessibility bridge try to start a bus (a process fork, about 5 ms) that no desktop
# user ever pays; both programs run on one bus here, as they would in a desktop session.
bus=()
command -v dbus-run-session >/dev/null && bus=(dbus-run-session --)
resultats=$(xvfb-run -a -s "-screen 0 1600x1000x24" "${bus[@]}" "$cfg/run.sh" 2> >(grep -v "fd limit" >&2))
mediane() { # column $2 of the lines of program $1
    echo "$resultats" | awk -v p="$1" -v c="$2" '$1 == p { print $c }' | sort -n |
        awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
tv=$(mediane plectorium_fenetre_vide 2); pv=$(mediane plectorium_fenetre_vide 3)
rv=$(mediane plectorium_fenetre_vide 4)
tp=$(mediane plectorium 2); pp=$(mediane plectorium 3); rp=$(mediane plectorium 4)
awk -v tv="$tv" -v pv="$pv" -v rv="$rv" -v tp="$tp" -v pp="$pp" -v rp="$rp" -v n="$runs" 'BEGIN {
    printf "median of %d warm runs, from exec to      mapped    painted   resident\n", n
    printf "empty window:                        %6.1f ms  %6.1f ms  %5.1f MiB\n", tv / 1000, pv / 1000, rv / 1024
    printf "plectorium:                          %6.1f ms  %6.1f ms  %5.1f MiB\n", tp / 1000, pp / 1000, rp / 1024
    printf "ratio:                               %6.2f x   %6.2f x\n", tp / tv, pp / pv
}'
