#!/usr/bin/env bash
# Makes the game's sound and fonts into a resource folder:
#   audio/music/*.mp3      two seamless music loops, sequenced here and synthesised with sox
#   audio/soundfx/*.mp3    the five effects, synthesised with sox
#   audio/voices/<hero>/   the heroes' voice clips, spoken by espeak-ng (Greek) and shaped with sox
#   fonts/                 the faces the texts name, copied from the distribution's font packages
# Every sound is measured (length, peak, loudness) before it is encoded with lame; a sound that is
# silent or out of its length range stops the run. The music loops are also checked to join:
# the pass after the one that ships must start exactly as the shipped one does.
#
# usage: soundgen.sh --out RES_DIR [--report FILE] [--jobs N]
set -euo pipefail
shopt -s nullglob

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
OUT=""; REPORT=""; JOBS="$(nproc 2>/dev/null || echo 4)"
while [ $# -gt 0 ]; do
  case "$1" in
    --out) OUT="$2"; shift 2 ;;
    --report) REPORT="$2"; shift 2 ;;
    --jobs) JOBS="$2"; shift 2 ;;
    *) echo "soundgen: unknown argument '$1'" >&2; exit 2 ;;
  esac
done
[ -n "$OUT" ] || { echo "usage: soundgen.sh --out RES_DIR [--report FILE] [--jobs N]" >&2; exit 2; }

die() { echo "soundgen: ERROR: $*" >&2; exit 1; }

for tool in sox soxi espeak-ng lame fc-query awk; do
  command -v "$tool" >/dev/null 2>&1 || die "'$tool' is missing (run scripts/deps.sh)"
done

RATE=44100
# Repeatable runs: sox draws its noise and dither from a fixed seed.
export SOX_OPTS="-R"
RAW=(-t raw -r "$RATE" -e floating-point -b 32 -c 1)
WORK="$(mktemp -d "${TMPDIR:-/tmp}/soundgen.XXXXXX")"
[ -n "${SOUNDGEN_KEEP:-}" ] && echo "soundgen: keeping work files in $WORK" >&2 || trap 'rm -rf "$WORK"' EXIT
STAGE="$WORK/stage"; LOGS="$WORK/logs"; MEAS="$WORK/measure"
mkdir -p "$STAGE" "$LOGS" "$MEAS"
START_NS=$(date +%s%N)

# ---------------------------------------------------------------------------------------------
# Measuring and encoding

# measure WAV NAME MIN_S MAX_S: records length, peak and loudness; fails when the sound is out of
# its length range or nearly silent.
measure() {
  local wav="$1" name="$2" min="$3" max="$4" stats len pk rms
  stats="$(sox "$wav" -n stats 2>&1)"
  len="$(awk '/^Length s/ {print $3}' <<<"$stats")"
  pk="$(awk '/^Pk lev dB/ {print $4}' <<<"$stats")"
  rms="$(awk '/^RMS lev dB/ {print $4}' <<<"$stats")"
  printf '%-58s %7.3f s  peak %6s dB  rms %6s dB\n' "$name" "$len" "$pk" "$rms" >"$MEAS/$(tr '/ ' '__' <<<"$name")"
  awk -v l="$len" -v lo="$min" -v hi="$max" 'BEGIN { exit !(l >= lo && l <= hi) }' \
    || die "$name lasts $len s, outside $min..$max s"
  awk -v p="$pk" -v r="$rms" 'BEGIN { exit !(p != "-inf" && p > -6 && r > -40) }' \
    || die "$name is too quiet (peak $pk dB, rms $rms dB)"
}

# encode WAV REL_PATH BITRATE: real MP3 (mono, constant bit rate, with lame's gapless header).
encode() {
  local wav="$1" rel="$2" kbps="$3"
  mkdir -p "$(dirname "$STAGE/$rel")"
  lame --quiet --noreplaygain -m m -b "$kbps" "$wav" "$STAGE/$rel" || die "lame failed on $rel"
}

# ---------------------------------------------------------------------------------------------
# The sequencer: a score names its parts (voice), gives each a string of notes (notes) and the
# generator renders every note once into a cache of raw sample files, joins them part by part and
# mixes the parts. Tokens are NAME:STEPS; NAME is a pitch (C4, F#3, Bb5), r for a rest, or one
# drum hit of the kit (k kick, s snare, h hat, K soft kick, b brush, w wind).

declare -A FREQ
while read -r m f; do FREQ[$m]=$f; done < <(awk 'BEGIN { for (m = 12; m <= 120; m++) printf "%d %.4f\n", m, 440 * 2 ^ ((m - 69) / 12) }')

midi_of() {  # pitch name -> MIDI number in REPLY
  [[ "$1" =~ ^([A-G])(#|b)?(-?[0-9])$ ]] || die "bad pitch '$1' in $SCORE_NAME"
  local base
  case "${BASH_REMATCH[1]}" in C) base=0;; D) base=2;; E) base=4;; F) base=5;; G) base=7;; A) base=9;; B) base=11;; esac
  case "${BASH_REMATCH[2]}" in '#') base=$((base + 1));; b) base=$((base - 1));; esac
  REPLY=$(( (BASH_REMATCH[3] + 1) * 12 + base ))
}

# render_note INSTRUMENT NAME SLOT_SAMPLES -> path of a raw file exactly SLOT samples long in REPLY
render_note() {
  local inst="$1" name="$2" slot="$3" key f gate file
  key="${inst}_${name//#/s}_${slot}"
  file="$CACHE/$key.raw"
  REPLY="$file"
  [ -f "$file" ] && return 0
  [ "$slot" -gt 0 ] || die "empty note '$name' in $SCORE_NAME"
  local gen=(sox -R -r "$RATE" -c 1 -n "${RAW[@]}" "$file.part")
  if [ "$name" = r ]; then
    "${gen[@]}" trim 0 "${slot}s"
  elif [[ "$name" =~ ^[A-G] ]]; then
    midi_of "$name"; f="${FREQ[$REPLY]}"
    case "$inst" in
      sq25)  gate=$((slot * 80 / 100))
             "${gen[@]}" synth "${gate}s" square "$f" 0 0 25 gain -8 lowpass 7000 fade q 0.004 "${gate}s" "$((gate * 6 / 10))s" ;;
      sq12)  gate=$((slot * 70 / 100))
             "${gen[@]}" synth "${gate}s" square "$f" 0 0 12.5 gain -8 lowpass 6000 fade q 0.002 "${gate}s" "$((gate * 8 / 10))s" ;;
      tri)   gate=$((slot * 85 / 100))
             "${gen[@]}" synth "${gate}s" triangle "$f" synth "${gate}s" square mix "$f" 0 0 50 gain -8 lowpass 1200 \
               fade q 0.003 "${gate}s" "$((gate / 3))s" ;;
      flute) gate=$((slot * 92 / 100))
             "${gen[@]}" synth "${gate}s" triangle "$f" synth "${gate}s" sine mix "$(awk -v f="$f" 'BEGIN{print f*2}')" \
               gain -3 tremolo 5 18 lowpass 3000 fade h 0.06 "${gate}s" "$((gate * 45 / 100))s" ;;
      pad)   gate="$slot"
             "${gen[@]}" synth "${gate}s" sine "$f" synth "${gate}s" sine mix "$(awk -v f="$f" 'BEGIN{print f*1.004}')" \
               gain -8 fade h 0.9 "${gate}s" 1.4 ;;
      mbass) gate=$((slot * 90 / 100))
             "${gen[@]}" synth "${gate}s" triangle "$f" gain -6 lowpass 600 fade h 0.02 "${gate}s" "$((gate * 6 / 10))s" ;;
      *) die "instrument '$inst' has no pitch" ;;
    esac
  else
    case "$name" in
      k) "${gen[@]}" synth 0.11 sine 170/48 fade q 0.001 0.11 0.09 ;;
      s) "${gen[@]}" synth 0.12 noise synth 0.12 sine mix 190 gain -6 highpass 250 lowpass 7000 fade q 0.001 0.12 0.11 gain -4 ;;
      h) "${gen[@]}" synth 0.035 noise gain -6 highpass 7000 highpass 7000 fade q 0.001 0.035 0.03 ;;
      K) "${gen[@]}" synth 0.22 sine 120/45 fade q 0.004 0.22 0.18 ;;
      b) "${gen[@]}" synth 0.25 pinknoise gain -6 highpass 700 lowpass 4500 fade h 0.02 0.25 0.22 ;;
      w) "${gen[@]}" synth "${slot}s" pinknoise gain -6 highpass 250 lowpass 1100 fade h "$(awk -v s="$slot" -v r="$RATE" 'BEGIN{print s/r/2}')" \
           "${slot}s" "$(awk -v s="$slot" -v r="$RATE" 'BEGIN{print s/r/2}')" ;;
      *) die "unknown drum hit '$name' in $SCORE_NAME" ;;
    esac
  fi
  # Every note becomes exactly one slot long: silence after it, or cut at the slot's end.
  local have=$(( $(stat -c %s "$file.part") / 4 ))
  if [ "$have" -lt "$slot" ]; then
    sox "${RAW[@]}" "$file.part" "${RAW[@]}" "$file.tmp" pad 0 "$((slot - have))s"
  else
    sox "${RAW[@]}" "$file.part" "${RAW[@]}" "$file.tmp" trim 0 "${slot}s"
  fi
  rm -f "$file.part"
  mv "$file.tmp" "$file"
  REPLY="$file"
}

declare -a V_NAMES; declare -A V_INST V_VOL V_FX V_NOTES
voice() { V_NAMES+=("$1"); V_INST[$1]="$2"; V_VOL[$1]="$3"; V_FX[$1]="${4:-}"; V_NOTES[$1]=""; }
notes() { [ -n "${V_INST[$1]+x}" ] || die "notes for unknown part '$1'"; V_NOTES[$1]+=" $2"; }
rep() { local i out=""; for ((i = 0; i < $1; i++)); do out+=" $2"; done; printf '%s' "$out"; }

# render_music SCORE_FILE REL_PATH: one pass of the score, seamless.
# Three passes are mixed so that every echo and reverb tail of one pass runs on into the next;
# the middle pass ships, and the start of the third must equal the start of the second.
render_music() {
  SCORE_NAME="$(basename "$1")"
  local rel="$2" dir="$WORK/music_${SCORE_NAME%.*}"
  CACHE="$dir/cache"; mkdir -p "$CACHE"
  V_NAMES=(); V_INST=(); V_VOL=(); V_FX=(); V_NOTES=(); STEP=0; BAR=0; BARS=0; MASTER_FX=""
  # shellcheck disable=SC1090
  source "$1"
  local pass=$((STEP * BAR * BARS)) mix=() v tok name len total
  [ "$pass" -gt 0 ] || die "$SCORE_NAME sets no STEP, BAR or BARS"
  for v in "${V_NAMES[@]}"; do
    local files=() ; total=0
    for tok in ${V_NOTES[$v]}; do
      [[ "$tok" =~ ^([^:]+):([0-9]+)$ ]] || die "bad token '$tok' in part $v of $SCORE_NAME"
      name="${BASH_REMATCH[1]}"; len="${BASH_REMATCH[2]}"
      render_note "${V_INST[$v]}" "$name" $((len * STEP))
      files+=("$REPLY"); total=$((total + len))
    done
    [ "$total" -eq $((BAR * BARS)) ] || die "part $v of $SCORE_NAME has $total steps, not $((BAR * BARS))"
    cat "${files[@]}" >"$dir/$v.raw"
    cat "$dir/$v.raw" "$dir/$v.raw" "$dir/$v.raw" >"$dir/$v.3.raw"
    if [ -n "${V_FX[$v]}" ]; then
      # shellcheck disable=SC2086
      sox "${RAW[@]}" "$dir/$v.3.raw" "${RAW[@]}" "$dir/$v.fx.raw" ${V_FX[$v]}
    else
      mv "$dir/$v.3.raw" "$dir/$v.fx.raw"
    fi
    mix+=(-v "${V_VOL[$v]}" "${RAW[@]}" "$dir/$v.fx.raw")
  done
  # shellcheck disable=SC2086
  sox -m "${mix[@]}" "${RAW[@]}" "$dir/mix.raw" $MASTER_FX gain -n -1
  sox "${RAW[@]}" "$dir/mix.raw" -b 16 "$dir/loop.wav" trim "${pass}s" "${pass}s"
  sox "${RAW[@]}" "$dir/mix.raw" -b 16 "$dir/head2.wav" trim "${pass}s" 1
  sox "${RAW[@]}" "$dir/mix.raw" -b 16 "$dir/head3.wav" trim "$((2 * pass))s" 1
  # The join: where the loop wraps, the music must go on as it would in one long play.
  local diff
  diff="$(sox -m -v 1 "$dir/head2.wav" -v -1 "$dir/head3.wav" -n stats 2>&1 | awk '/^Pk lev dB/ {print $4}')"
  awk -v d="$diff" 'BEGIN { exit !(d == "-inf" || d < -50) }' || die "$rel does not join: the next pass differs by $diff dB"
  # Level at the two ends of the loop (first and last second).
  local a b
  a="$(sox "$dir/loop.wav" -n trim 0 1 stats 2>&1 | awk '/^RMS lev dB/ {print $4}')"
  b="$(sox "$dir/loop.wav" -n trim "$((pass - RATE))s" stats 2>&1 | awk '/^RMS lev dB/ {print $4}')"
  awk -v a="$a" -v b="$b" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d < 4) }' \
    || die "$rel: level at its start ($a dB) and end ($b dB) differ too much"
  measure "$dir/loop.wav" "$rel" 20 60
  echo "$rel: loop of $pass samples, joins (next pass differs by $diff dB), ends at $a / $b dB rms" \
    >>"$MEAS/$(tr '/ ' '__' <<<"$rel").join"
  encode "$dir/loop.wav" "$rel" 96
}

# ---------------------------------------------------------------------------------------------
# Effects

make_effects() {
  local d="$WORK/fx"; mkdir -p "$d"
  local gen=(sox -R -r "$RATE" -c 1 -n -b 16)

  # touch1: a short dry tick, a falling blip over a burst of noise.
  "${gen[@]}" "$d/t1.wav" synth 0.06 sine 2600/900 fade l 0.0005 0.06 0.06
  "${gen[@]}" "$d/t2.wav" synth 0.012 noise highpass 2500 fade l 0.0003 0.012 0.012 pad 0 0.048
  sox -m -v 0.8 "$d/t1.wav" -v 0.6 "$d/t2.wav" "$d/touch1.wav" gain -n -1
  measure "$d/touch1.wav" audio/soundfx/touch1.mp3 0.04 0.08
  encode "$d/touch1.wav" audio/soundfx/touch1.mp3 96

  # collect: a bright two-note coin "bling" (B5 then E6).
  "${gen[@]}" "$d/c1.wav" synth 0.07 square 987.77 0 0 50 synth 0.07 sine mix 1975.53 fade t 0.002 0.07 0.01
  "${gen[@]}" "$d/c2.wav" synth 0.19 square 1318.51 0 0 50 synth 0.19 sine mix 2637.02 fade t 0.002 0.19 0.18
  sox "$d/c1.wav" "$d/c2.wav" "$d/collect.wav" lowpass 9000 gain -n -1
  measure "$d/collect.wav" audio/soundfx/collect.mp3 0.2 0.3
  encode "$d/collect.wav" audio/soundfx/collect.mp3 96

  # enemyhit: a stomp, a falling thump with a squash of noise on top, driven, squeezed and limited
  # as loud as it goes: the game plays it at a twentieth of full volume.
  "${gen[@]}" "$d/e1.wav" synth 0.18 sine 240/45 fade q 0.001 0.18 0.12
  "${gen[@]}" "$d/e2.wav" synth 0.06 brownnoise lowpass 2500 fade l 0.001 0.06 0.06 pad 0 0.12
  sox -m -v 1 "$d/e1.wav" -v 0.9 "$d/e2.wav" "$d/e3.wav" gain -n -3 overdrive 12 20 \
      compand 0.001,0.04 -60,-60,-36,-12,-18,-4,0,-1 0 -90 0.001 gain -n -0.2
  sox "$d/e3.wav" "$d/enemyhit.wav" fade t 0 0.18 0.02
  measure "$d/enemyhit.wav" audio/soundfx/enemyhit.mp3 0.1 0.3
  encode "$d/enemyhit.wav" audio/soundfx/enemyhit.mp3 96

  # jumpsound: a rising "boing".
  "${gen[@]}" "$d/jumpsound.wav" synth 0.2 square 260/780 0 0 25 synth 0.2 sine amod 28 30 \
      lowpass 5000 fade q 0.003 0.2 0.1 gain -n -1
  measure "$d/jumpsound.wav" audio/soundfx/jumpsound.mp3 0.15 0.25
  encode "$d/jumpsound.wav" audio/soundfx/jumpsound.mp3 96

  # throw: the whoosh of something flung, a swell of filtered noise with a falling hum inside.
  "${gen[@]}" "$d/w1.wav" synth 0.25 pinknoise bandpass 1400 1.2q fade h 0.1 0.25 0.15
  "${gen[@]}" "$d/w2.wav" synth 0.25 sine 700/220 fade h 0.08 0.25 0.16
  sox -m -v 1 "$d/w1.wav" -v 0.35 "$d/w2.wav" "$d/throw.wav" gain -n -1
  measure "$d/throw.wav" audio/soundfx/throw.mp3 0.2 0.3
  encode "$d/throw.wav" audio/soundfx/throw.mp3 96
}

# ---------------------------------------------------------------------------------------------
# Voice clips: every hero speaks in a voice of their own (heroes.tsv) the lines of voices.tsv.

declare -A H_VOICE H_PITCH H_SPEED H_SHIFT H_ROOM
while IFS=$'\t' read -r hero v p s shift room; do
  [[ -z "$hero" || "$hero" == \#* ]] && continue
  H_VOICE[$hero]="$v"; H_PITCH[$hero]="$p"; H_SPEED[$hero]="$s"; H_SHIFT[$hero]="$shift"; H_ROOM[$hero]="$room"
done <"$HERE/heroes.tsv"

# make_voice HERO FILE LINE
make_voice() {
  local hero="$1" file="$2" line="$3" rel="audio/voices/$1/$2.mp3"
  [ -n "${H_VOICE[$hero]+x}" ] || die "hero '$hero' has no voice in heroes.tsv"
  local d="$WORK/voice/$hero/$file"; mkdir -p "$d"
  local parts=() part text pct i=0
  IFS='|' read -r -a parts <<<"$line"
  for part in "${parts[@]}"; do
    text="$part"; pct=100
    if [[ "$part" =~ ^(.*)@([0-9]+)$ ]]; then text="${BASH_REMATCH[1]}"; pct="${BASH_REMATCH[2]}"; fi
    espeak-ng -v "${H_VOICE[$hero]}" -p "${H_PITCH[$hero]}" -s $((H_SPEED[$hero] * pct / 100)) -a 160 \
      -w "$d/p$i.wav" -- "$text" || die "espeak-ng failed on '$text'"
    # Cut the silence before and after each part.
    sox "$d/p$i.wav" "$d/q$i.wav" silence 1 0.005 0.5% reverse silence 1 0.005 0.5% reverse
    [ -s "$d/q$i.wav" ] || die "espeak-ng said nothing for '$text'"
    i=$((i + 1))
  done
  local list=() j
  for ((j = 0; j < i; j++)); do
    list+=("$d/q$j.wav")
    [ $j -lt $((i - 1)) ] && { sox -r 22050 -c 1 -n -b 16 "$d/gap$j.wav" trim 0 0.06; list+=("$d/gap$j.wav"); }
  done
  local shape=(highpass 90)
  [ "${H_SHIFT[$hero]}" != 0 ] && shape+=(pitch "${H_SHIFT[$hero]}")
  sox "${list[@]}" "$d/said.wav" "${shape[@]}"
  # Keep each clip between 0.45 and 1.9 seconds of speech: speed up a long one, leave room after
  # a short one. Then a little room, a soft end and full level.
  local len tempo=()
  len="$(soxi -D "$d/said.wav")"
  if awk -v l="$len" 'BEGIN { exit !(l > 1.75) }'; then tempo=(tempo -s "$(awk -v l="$len" 'BEGIN { printf "%.3f", l / 1.75 }')"); fi
  sox "$d/said.wav" "$d/room.wav" "${tempo[@]}" pad 0.01 0.12 reverb "${H_ROOM[$hero]}" 50 40 100 0 -8
  # (The fade runs on its own, so that it ends where the file really ends.)
  sox "$d/room.wav" "$d/clip.wav" fade t 0.005 -0 0.08 gain -n -1
  len="$(soxi -D "$d/clip.wav")"
  if awk -v l="$len" 'BEGIN { exit !(l < 0.45) }'; then
    sox "$d/clip.wav" "$d/clip2.wav" pad 0 "$(awk -v l="$len" 'BEGIN { printf "%.3f", 0.45 - l }')"
    mv "$d/clip2.wav" "$d/clip.wav"
  fi
  measure "$d/clip.wav" "$rel" 0.4 2.0
  encode "$d/clip.wav" "$rel" 48
}

make_voices_of() {  # HERO: every clip of one hero
  local hero file line n=0
  while IFS=$'\t' read -r h file line; do
    [[ -z "$h" || "$h" == \#* || "$h" != "$1" ]] && continue
    make_voice "$h" "$file" "$line"; n=$((n + 1))
  done <"$HERE/voices.tsv"
  [ "$n" -gt 0 ] || die "no clips for hero $1"
}

# ---------------------------------------------------------------------------------------------
# Fonts: every face must carry Latin, digits, punctuation and the monotonic Greek set.

covers_greek() {
  fc-query -i 0 --format '%{charset}\n' "$1" | tr ' ' '\n' | awk '
    function hex(h,   v, i) { v = 0; h = tolower(h); for (i = 1; i <= length(h); i++) v = v * 16 + index("0123456789abcdef", substr(h, i, 1)) - 1; return v }
    BEGIN { n = split("20-7e 386 388-38a 38c 38e-3a1 3a3-3ce", need, " ") }
    NF { k = split($1, r, "-"); lo[++m] = hex(r[1]); hi[m] = hex(k > 1 ? r[2] : r[1]) }
    END {
      for (i = 1; i <= n; i++) {
        k = split(need[i], r, "-"); a = hex(r[1]); b = hex(k > 1 ? r[2] : r[1])
        for (c = a; c <= b; c++) { ok = 0; for (j = 1; j <= m; j++) if (c >= lo[j] && c <= hi[j]) { ok = 1; break }
          if (!ok) { printf "missing U+%04X\n", c; bad = 1; exit } }
      }
      exit bad }'
}

ROBOTO=/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF
DEJAVU=/usr/share/fonts/truetype/dejavu
UNIFONT=/usr/share/fonts/opentype/unifont
# target in the resource folder | source file | Debian package
FONTS=(
  "fonts/Roboto-BoldItalic.ttf|$ROBOTO/Roboto-BoldItalic.ttf|fonts-roboto-unhinted"
  "fonts/Roboto-Italic.ttf|$ROBOTO/Roboto-Italic.ttf|fonts-roboto-unhinted"
  "fonts/Roboto-Regular.ttf|$ROBOTO/Roboto-Regular.ttf|fonts-roboto-unhinted"
  # The settings box's pixel face: GNU Unifont, a scalable pixel font with full Greek.
  "fonts/PressStart2P-Regular.otf|$UNIFONT/unifont.otf|fonts-unifont"
  # Default faces (for the texts that name none) and fallbacks, regular and bold.
  "fonts/Roboto-Bold.ttf|$ROBOTO/Roboto-Bold.ttf|fonts-roboto-unhinted"
  "fonts/DejaVuSans.ttf|$DEJAVU/DejaVuSans.ttf|fonts-dejavu-core"
  "fonts/DejaVuSans-Bold.ttf|$DEJAVU/DejaVuSans-Bold.ttf|fonts-dejavu-core"
)

make_fonts() {
  local entry dst src pkg miss
  mkdir -p "$STAGE/fonts/licenses"
  for entry in "${FONTS[@]}"; do
    IFS='|' read -r dst src pkg <<<"$entry"
    [ -f "$src" ] || die "font $src is missing (Debian package $pkg; run scripts/deps.sh)"
    miss="$(covers_greek "$src")" || die "font $src lacks glyphs: $miss"
    cp "$src" "$STAGE/$dst"
    cp "/usr/share/doc/$pkg/copyright" "$STAGE/fonts/licenses/$pkg.txt"
    printf '%-58s %s (%s)\n' "$dst" "$src" "$pkg" >"$MEAS/$(tr '/ ' '__' <<<"$dst")"
  done
}

# ---------------------------------------------------------------------------------------------
# Run the parts side by side, then put the results in place.

declare -a JOB_PIDS JOB_NAMES
job() {  # NAME COMMAND...: run in the background, output to its log
  local name="$1"; shift
  ( "$@" ) >"$LOGS/$name.log" 2>&1 &
  JOB_PIDS+=($!); JOB_NAMES+=("$name")
  # (Polled, not "wait -n", so that each part's exit status is still there for the final wait.)
  while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do sleep 0.05; done
}

job music_pixeltown render_music "$HERE/music/pixeltown.score" "audio/music/Bouncing-Around-in-Pixel-Town_Looping.mp3"
job music_mistybog  render_music "$HERE/music/mistybog.score" "audio/music/mistybog.mp3"
job effects make_effects
for hero in brek talvo pindle hurlan lumika ferolin; do job "voices_$hero" make_voices_of "$hero"; done
job fonts make_fonts

failed=0
for i in "${!JOB_PIDS[@]}"; do
  if ! wait "${JOB_PIDS[$i]}"; then
    failed=1; echo "soundgen: part '${JOB_NAMES[$i]}' FAILED:" >&2; sed 's/^/  /' "$LOGS/${JOB_NAMES[$i]}.log" >&2
  fi
done
[ "$failed" -eq 0 ] || exit 1

expected=$((2 + 5 + 28))
made="$(find "$STAGE/audio" -name '*.mp3' | wc -l)"
[ "$made" -eq "$expected" ] || die "made $made sound files, expected $expected"

# Into the resource folder: each file lands whole (written beside it, then renamed).
while IFS= read -r -d '' f; do
  rel="${f#"$STAGE"/}"
  mkdir -p "$(dirname "$OUT/$rel")"
  cp "$f" "$OUT/$rel.soundgen-tmp"
  mv -f "$OUT/$rel.soundgen-tmp" "$OUT/$rel"
done < <(find "$STAGE" -type f -print0)

END_NS=$(date +%s%N)
{
  echo "soundgen: $made sounds and ${#FONTS[@]} fonts into $OUT"
  cat "$MEAS"/* | sort
  size_audio="$(du -sk "$STAGE/audio" | cut -f1)"; size_fonts="$(du -sk "$STAGE/fonts" | cut -f1)"
  echo "soundgen: audio ${size_audio} KiB, fonts ${size_fonts} KiB, took $(( (END_NS - START_NS) / 1000000 )) ms"
} | tee "${REPORT:-/dev/null}"
