# shellcheck shell=bash
# Sourced by ./test and tools/check-packages: a fresh Wine prefix that is known
# to start Windows programs, or a clear account of why this machine's Wine
# cannot.
#
#   source tools/wine.sh
#   if wine_prefix "$dir"; then "${wine_wrap[@]}" wine program.exe; fi
#
# wine_prefix exports WINEPREFIX and the settings below, and sets wine_wrap to
# the command that every Wine process of the run must be started under. Wine
# names Unix files in the locale's character set, so that command gives Wine a
# UTF-8 locale: Cyrillic names then pass whatever locale the machine has.

export WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko prompts, and no menu entries on this machine for what Wine installs.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

wine_wrap=(env LC_ALL=C.UTF-8)

# wine_prefix DIR: makes DIR a new prefix and proves that a program starts in
# it. A first start of Wine can fail where a second succeeds, and some kernels
# place libraries where Wine needs its own image; so it tries twice as it is,
# then once without address-space randomisation.
wine_prefix() {
  export WINEPREFIX=$1
  local log=$WINEPREFIX.log attempt
  mkdir -p "$(dirname "$WINEPREFIX")"
  for attempt in plain plain no-aslr; do
    wine_wrap=(env LC_ALL=C.UTF-8)
    [[ $attempt == no-aslr ]] && wine_wrap+=(setarch "$(uname -m)" -R)
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    if "${wine_wrap[@]}" wineboot --init >"$log" 2>&1 &&
      [[ $("${wine_wrap[@]}" wine cmd.exe /c echo started 2>>"$log") == started* ]]; then
      [[ $attempt == plain ]] || echo "wine: programs start only with: ${wine_wrap[*]:2}" >&2
      rm -f "$log"
      return 0
    fi
    echo "wine: attempt '$attempt' failed:" >&2
    tail -n 20 "$log" >&2
  done
  wine_explain >&2
  return 1
}

# What Wine and the machine say, for whoever reads a run where Wine failed.
wine_explain() {
  echo "--- Wine cannot start Windows programs on this machine."
  echo "wine: $(wine --version 2>&1); kernel $(uname -r); user $(id -u)"
  grep -E '^(Seccomp|NoNewPrivs|CapEff):' /proc/self/status
  echo "randomize_va_space=$(cat /proc/sys/kernel/randomize_va_space 2>&1)" \
    "mmap_min_addr=$(cat /proc/sys/vm/mmap_min_addr 2>&1)" \
    "overcommit_memory=$(cat /proc/sys/vm/overcommit_memory 2>&1)"
  echo "limits: address space $(ulimit -v), processes $(ulimit -u), files $(ulimit -n)"
  findmnt -no TARGET,FSTYPE,OPTIONS -T "$(dirname "$WINEPREFIX")" 2>&1
  findmnt -no TARGET,FSTYPE,OPTIONS -T "${TMPDIR:-/tmp}" 2>&1
  # A prefix takes about 700 MB.
  df -h "$(dirname "$WINEPREFIX")" "${TMPDIR:-/tmp}" 2>&1
  env | grep -E '^(WINE|LD_)' | sort
  echo "--- The loader's trace of a last start:"
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
  WINEDEBUG=err+all,+loaddll,+module,+process "${wine_wrap[@]}" wineboot --init 2>&1 | tail -n 60
  echo "---"
}
